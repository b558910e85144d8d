/*
 * Loads small XML tables and converts their texts to numbers. loadXML() fetches the bytes, parses
 * them and hands the root element to the virtual readData(), where a derived reader picks its
 * values with the static helpers. The scalar helpers go through childText() and the array helpers
 * through readArray(), so missing elements are dealt with in those two places. No error is
 * reported to the caller of init(): a failed load shows only as a null root.
 */
#include "GameEngine/XmlRes.h"

#include "Engine/Files/FileUtils.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

// Decimal conversions that skip leading white space, stop at the first unusable character and give
// 0 for no number; out-of-range values stop at the type's limits instead of being undefined.
int64_t toLongLong(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

int toInt(const char* text) {
    const long long v = std::strtoll(text, nullptr, 10);
    // Clamped before narrowing: "3000000000" gives 2147483647.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

float toFloat(const char* text) {
    return static_cast<float>(std::strtod(text, nullptr));
}

template <typename T, typename Convert>
void readArray(tinyxml2::XMLElement* element, T* out, int max, Convert convert) {
    // GetText() is null for an element without leading text, such as an empty one, and building a
    // string from null is undefined.
    if (!element || !element->GetText() || !out) return;
    // With the text "1,,3" and a max of 5, out[0] to out[2] become 1, 0 and 3, while out[3] and
    // out[4] are left alone.
    const std::vector<std::string> pieces = split(element->GetText(), ',');
    for (int i = 0; i < max && i < static_cast<int>(pieces.size()); ++i)
        out[i] = convert(pieces[static_cast<size_t>(i)].c_str());
}

// Null stands both for a missing child and for a child without text, so callers need a single
// test.
const char* childText(tinyxml2::XMLElement* parent, const char* name) {
    if (!parent) return nullptr;
    tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

} // namespace

void XmlRes::init(const char* path) {
    loadXML(path);
}

void XmlRes::loadXML(const char* path) {
    // A null path is turned into an empty name, because a std::string cannot be built from null.
    const std::string bytes = eng::FileUtils::instance().getDataFromFile(path ? path : "");
    // The document owns its elements, so a reader must copy what it needs inside readData();
    // `root` and any text taken from it dangle once this function returns.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = nullptr;
    if (!bytes.empty() && doc.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS)
        root = doc.FirstChildElement("data");
    readData(root);
}

void XmlRes::readData(tinyxml2::XMLElement*) {}

int64_t XmlRes::getXMLLongLongValue(tinyxml2::XMLElement* parent, const char* name) {
    const char* text = childText(parent, name);
    return text ? toLongLong(text) : 0;
}

float XmlRes::getXMLfloatValue(tinyxml2::XMLElement* parent, const char* name) {
    const char* text = childText(parent, name);
    return text ? toFloat(text) : 0.0f;
}

void XmlRes::getXMLintArray(tinyxml2::XMLElement* element, int* out, int max) {
    readArray(element, out, max, toInt);
}

void XmlRes::getXMLlonglongArray(tinyxml2::XMLElement* element, int64_t* out, int max) {
    readArray(element, out, max, toLongLong);
}

void XmlRes::getXMLfloatArray(tinyxml2::XMLElement* element, float* out, int max) {
    readArray(element, out, max, toFloat);
}

void SampleRes::readData(tinyxml2::XMLElement* root) {
    // The array reads below call through `root` directly, so a failed load has to stop here.
    if (!root) return;
    // Zeroed first, because the array helpers leave entries without a piece untouched.
    int ints[5] = {};
    float floats[5] = {};
    int64_t longs[5] = {};
    getXMLintArray(root->FirstChildElement("IntArray"), ints, 5);
    getXMLfloatArray(root->FirstChildElement("FloatArray"), floats, 5);
    getXMLlonglongArray(root->FirstChildElement("LongLongArray"), longs, 5);
    getXMLLongLongValue(root, "LongLongValue");
    getXMLfloatValue(root, "FloatValue");
    // Visits each child element whatever its name; an item without an "Id" reads as 0.
    if (tinyxml2::XMLElement* items = root->FirstChildElement("ItemArray"))
        for (tinyxml2::XMLElement* item = items->FirstChildElement(); item; item = item->NextSiblingElement())
            getXMLLongLongValue(item, "Id");
}

std::vector<std::string>& split(const std::string& source, char delimiter, std::vector<std::string>& out) {
    std::istringstream in(source);
    std::string piece;
    // "a,,b," gives "a", "" and "b". Pieces are added after whatever `out` already holds, so a
    // caller reusing a vector must clear it first.
    while (std::getline(in, piece, delimiter))
        out.push_back(piece);
    return out;
}

std::vector<std::string> split(const std::string& source, char delimiter) {
    std::vector<std::string> out;
    return split(source, delimiter, out);
}
