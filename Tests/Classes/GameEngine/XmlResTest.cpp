/*
 * Checks the XML table helpers: lists and single values read from elements, the splitting of text,
 * and the loading of a file that ends in readData(). Bad or absent input is expected to give
 * defaults or a null root rather than a failure. Table supplies parsed elements to the value
 * tests, while RecordingRes notes what init() hands over.
 */
#include "GameEngine/XmlRes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Parses `xml` and hands out its "data" element.
struct Table {
    tinyxml2::XMLDocument doc;
    // Points into doc, which owns the elements, so it and whatever child() returns are valid only
    // as long as this Table. It stays null without a "data" element, and child() must not be
    // called then.
    tinyxml2::XMLElement* root = nullptr;
    explicit Table(const char* xml) {
        doc.Parse(xml);
        root = doc.FirstChildElement("data");
    }
    tinyxml2::XMLElement* child(const char* name) { return root->FirstChildElement(name); }
};

TEST(XmlResTest, ListsFillUpToMaxAndKeepTheRest) {
    Table t("<data><A>1,2,3</A><Gap>5,,7</Gap><Tail>5,7,</Tail><Odd> 8x,y,-2</Odd><Empty/></data>");
    // An empty piece between commas counts as 0, a trailing comma adds no piece, and text after a
    // number is dropped: " 8x,y,-2" gives 8, 0, -2. An empty or missing element writes nothing.
    const struct {
        const char* element;
        int max;
        std::vector<int> expected;
    } cases[] = {
        {"A", 2, {1, 2, 9, 9, 9}},       {"A", 5, {1, 2, 3, 9, 9}},    {"Gap", 5, {5, 0, 7, 9, 9}},
        {"Tail", 5, {5, 7, 9, 9, 9}},    {"Odd", 5, {8, 0, -2, 9, 9}}, {"Empty", 5, {9, 9, 9, 9, 9}},
        {"Missing", 5, {9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        // The nines show which slots were left alone: "1,2,3" with max 2 gives 1, 2, 9, 9, 9.
        std::vector<int> out(5, 9);
        XmlRes::getXMLintArray(t.child(c.element), out.data(), c.max);
        EXPECT_EQ(out, c.expected) << c.element << " max " << c.max;
    }
    int64_t longs[2] = {0, 0};
    // The first number is 2^53 + 1, which a double cannot hold, so reading through floating point
    // would lose its last digit. The second is beyond 64 bits and is clamped to the maximum.
    Table big("<data><L>9007199254740993,99999999999999999999</L></data>");
    XmlRes::getXMLlonglongArray(big.child("L"), longs, 2);
    EXPECT_EQ(longs[0], 9007199254740993LL);
    EXPECT_EQ(longs[1], INT64_MAX);
    float floats[3] = {0, 0, 0};
    Table f("<data><F>1.5,2e-3,abc</F></data>");
    XmlRes::getXMLfloatArray(f.child("F"), floats, 3);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[1], 0.002f);
    EXPECT_EQ(floats[2], 0.0f);
}

TEST(XmlResTest, ValuesOfNamedChildren) {
    Table t("<data><V>1234567890123</V><F>2.5</F><E/></data>");
    EXPECT_EQ(XmlRes::getXMLLongLongValue(t.root, "V"), 1234567890123LL);
    EXPECT_EQ(XmlRes::getXMLfloatValue(t.root, "F"), 2.5f);
    EXPECT_EQ(XmlRes::getXMLLongLongValue(t.root, "E"), 0);
    EXPECT_EQ(XmlRes::getXMLfloatValue(t.root, "Missing"), 0.0f);
    EXPECT_EQ(XmlRes::getXMLLongLongValue(nullptr, "V"), 0);
}

TEST(XmlResTest, SplitReadsPiecesAsAStreamDoes) {
    // A separator ends a piece rather than starting one, so "a," gives one piece and "a,," gives
    // two, the second empty.
    const struct {
        const char* source;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},      {"a", {"a"}},      {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}}, {",a", {"", "a"}}, {",", {""}},         {"a,,", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.source, ','), c.pieces) << '"' << c.source << '"';
    std::vector<std::string> out = {"kept"};
    // This form appends to the vector and keeps what it already held.
    split("x;y", ';', out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

// Records the root it was given.
struct RecordingRes : XmlRes {
    bool called = false;
    std::string firstChild;
    void readData(tinyxml2::XMLElement* root) override {
        called = true;
        firstChild = root && root->FirstChildElement() ? root->FirstChildElement()->Name() : "";
        // Tells a null root apart from a "data" element without children, which leaves the name
        // empty.
        if (!root) firstChild = "<null>";
    }
};

TEST(XmlResTest, LoadHandsTheDataElementOrNull) {
    const test::TempFolder folder("qorvane-xml");
    const std::filesystem::path& dir = folder.path();
    const struct {
        const char* content;
        const char* expected;
    } cases[] = {
        {"<?xml version=\"1.0\"?><data><Rows/></data>", "Rows"},
        {"<table><Rows/></table>", "<null>"},
        {"<data><Rows></data>", "<null>"},
        {"", "<null>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = (dir / ("t" + std::to_string(n++) + ".xml")).string();
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before init() reads it.
        std::ofstream(file) << c.content;
        RecordingRes res;
        res.init(file.c_str());
        EXPECT_TRUE(res.called);
        EXPECT_EQ(res.firstChild, c.expected) << c.content;
    }
    RecordingRes missing;
    missing.init((dir / "none.xml").c_str());
    EXPECT_EQ(missing.firstChild, "<null>");
    SampleRes sample; // accepts a table and a null root alike
    sample.init((dir / "t0.xml").c_str());
    sample.readData(nullptr);
}

} // namespace
