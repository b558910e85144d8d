// A scratch resources folder per test, with helpers to write sources into it.
#pragma once

#include "Bake/Common.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

class BakeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = temp.path();
        out = root / "out";
        root /= "Resources";
        bake::fs::create_directories(root);
    }

    bake::fs::path write(const std::string& relative, const std::string& text) {
        auto path = root / relative;
        bake::fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    /// An SVG of the given size in points with one filled rectangle.
    static std::string svg(double w, double h, const std::string& body) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
               std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" + body + "</svg>";
    }

    /// The message of the Error that `f` throws, or "" when it throws none.
    template <typename F> static std::string errorOf(F&& f) {
        try {
            f();
        } catch (const bake::Error& e) {
            return e.what();
        }
        return "";
    }

    test::TempFolder temp{"qorvane-bake"};
    bake::fs::path root;
    bake::fs::path out;
};
