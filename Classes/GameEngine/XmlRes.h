// Numeric tuning tables packaged as small XML files whose root element is "data".
//
// A table reader derives from XmlRes, calls init() with the resource name and reads what it needs
// in readData() with the helpers below. A missing file, a parse error or another root element
// reaches readData() as a null root; every helper treats a null or empty element as absent, so a
// reader keeps its defaults for whatever the table leaves out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class XmlRes {
public:
    virtual ~XmlRes() = default;

    /// Same as loadXML(path).
    void init(const char* path);
    /// Reads the resource `path` through the engine's search paths, parses it and hands its "data"
    /// element (or null) to readData(). The document is discarded afterwards.
    void loadXML(const char* path);
    /// Reads the table from `root`, which may be null. The base reads nothing.
    virtual void readData(tinyxml2::XMLElement* root);

    /// The text of the first child `name` of `parent` as a 64-bit integer; 0 when absent or empty.
    static int64_t getXMLLongLongValue(tinyxml2::XMLElement* parent, const char* name);
    /// The same as a float.
    static float getXMLfloatValue(tinyxml2::XMLElement* parent, const char* name);
    /// Splits the element's text at "," and converts the first min(max, pieces) pieces into
    /// out[0], out[1], ...; a null or empty element changes nothing, and entries beyond the pieces
    /// keep their values. A piece that is not a number converts to 0.
    static void getXMLintArray(tinyxml2::XMLElement* element, int* out, int max);
    static void getXMLlonglongArray(tinyxml2::XMLElement* element, int64_t* out, int max);
    static void getXMLfloatArray(tinyxml2::XMLElement* element, float* out, int max);
};

/// Shows how a table reader uses the helpers; the game creates none.
class SampleRes : public XmlRes {
public:
    void readData(tinyxml2::XMLElement* root) override;
};

/// Appends the pieces of `source` between delimiters to `out`, as reading piece by piece up to each
/// delimiter does: consecutive delimiters give empty pieces, a delimiter at the very end gives no
/// empty last piece, an empty source gives none.
std::vector<std::string>& split(const std::string& source, char delimiter, std::vector<std::string>& out);
/// The same into a new vector.
std::vector<std::string> split(const std::string& source, char delimiter);
