/*
 * Converts PNG and texture data to and from a Bitmap of straight RGBA, and draws SVGs into such a
 * Bitmap. For an SVG, open rewrites the references and loads the text, declaredSize checks its
 * size, and rasterise draws it with Cairo and undoes the premultiplied alpha. svgReferences uses
 * the same pattern and resolver as open, so the references reported to the build and those used
 * for drawing follow the same rules.
 */
#include "Bake/Image.h"

#include "Engine/Render/Texture.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <cmath>
#include <regex>
#include <set>

namespace bake {

std::string encodePng(const Bitmap& bitmap) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this call just works out the size. The second one writes and sets size to
    // the bytes used, hence the resize. A row stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    bytes.resize(size);
    return bytes;
}

Bitmap readPng(const fs::path& path) {
    const std::string bytes = readFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw Error(path, std::string("is not a readable PNG: ") + image.message);
    // Set between the two calls: the first has filled in the dimensions for the bitmap, the second
    // converts to this format. bytes must live until then, as libpng reads from it in place.
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap.rgba.data(), 0, nullptr))
        throw Error(path, std::string("is not a readable PNG: ") + image.message);
    return bitmap;
}

std::string encodeTexture(const Bitmap& bitmap) {
    eng::Image image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels = bitmap.rgba;
    const std::vector<uint8_t> bytes = image.encodeTexture();
    if (bytes.empty()) throw std::runtime_error("texture encoding failed");
    return {bytes.begin(), bytes.end()};
}

Bitmap readTexture(const fs::path& path) {
    std::string error;
    eng::Image image = eng::Image::load(path.string(), &error);
    // Pixels without premultiplied alpha are refused as well, with the words PNG data when the
    // loader gave no error.
    if (image.empty() || !image.premultiplied)
        throw Error(path, "is not a readable texture: " + (error.empty() ? "PNG data" : error));
    image.unpremultiply();
    Bitmap bitmap;
    bitmap.width = image.width;
    bitmap.height = image.height;
    bitmap.rgba = std::move(image.pixels);
    return bitmap;
}

namespace {

// Frees a GLib error and turns it into text.
std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// Owns one reference to an SVG handle and drops it on leaving the scope, also by an exception. A
// copy would drop it twice, so pass it by reference.
struct Handle {
    RsvgHandle* handle = nullptr;
    ~Handle() {
        if (handle) g_object_unref(handle);
    }
};

bool isFileReference(const std::string& target) {
    if (target.empty() || target[0] == '#') return false;
    // A scheme ("data:", "http:") comes before any slash.
    const auto colon = target.find(':');
    // data:image/png has its colon first and is no file; img/a:b.png has its slash first and is
    // one. A name with a colon and no slash, such as a:b.png, counts as a scheme.
    return colon == std::string::npos || target.find('/') < colon;
}

const std::regex& referencePattern() {
    // Group 1 is the attribute up to the quote, group 2 the quote, group 3 the target; the closing
    // quote must equal group 2. Compiled once, on first use.
    static const std::regex pattern(R"re(((?:xlink:)?href\s*=\s*)(["'])([^"']*)\2)re");
    return pattern;
}

// The file a reference names, resolved from the referring file's folder and kept below root.
fs::path resolveReference(const fs::path& from, const std::string& target, const fs::path& root) {
    const std::string file = target.substr(0, target.find('#'));
    fs::path resolved = (from.parent_path() / file).lexically_normal();
    // The referring path must be absolute, as root is here, or the two cannot be compared and the
    // reference is refused. With root /res, ../img/b.png in /res/ui/a.svg gives img/b.png and
    // passes, while ../../b.png gives ../b.png and fails.
    const fs::path relative = resolved.lexically_relative(fs::absolute(root).lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        throw Error(from, "refers to '" + target + "', which lies outside the resources folder");
    if (!fs::exists(resolved)) throw Error(from, "refers to '" + target + "', which does not exist");
    return resolved;
}

// The SVG text with its file references rewritten relative to root, which is the base of the
// handle: the SVG library then lets them reach any file below root, not only the SVG's own folder.
std::string rebasedSource(const fs::path& svg, const fs::path& root) {
    const std::string text = readFile(svg);
    const fs::path absoluteSvg = fs::absolute(svg).lexically_normal();
    const fs::path absoluteRoot = fs::absolute(root).lexically_normal();
    std::string out;
    auto last = text.cbegin();
    // Copies the text between matches as it is and rebuilds the matches from their groups. In
    // ui/a.svg, ../img/b.svg#x becomes img/b.svg#x; targets that are no files go back unchanged.
    for (std::sregex_iterator it(text.begin(), text.end(), referencePattern()), end; it != end; ++it) {
        const auto& match = *it;
        out.append(last, match[0].first);
        std::string target = match[3].str();
        if (isFileReference(target)) {
            const auto hash = target.find('#');
            const std::string fragment = hash == std::string::npos ? "" : target.substr(hash);
            const fs::path resolved = resolveReference(absoluteSvg, target, absoluteRoot);
            target = resolved.lexically_relative(absoluteRoot).generic_string() + fragment;
        }
        out += match[1].str() + match[2].str() + target + match[2].str();
        last = match[0].second;
    }
    out.append(last, text.cend());
    return out;
}

void open(Handle& h, const fs::path& svg, const fs::path& root) {
    const std::string source = rebasedSource(svg, root);
    // The stream does not copy source, which must therefore live until the load below has
    // finished.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(source.data(), static_cast<gssize>(source.size()), nullptr);
    // _.svg need not exist: its folder alone serves to resolve the references.
    GFile* base = g_file_new_for_path((fs::absolute(root) / "_.svg").c_str());
    GError* error = nullptr;
    h.handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(stream);
    if (!h.handle) throw Error(svg, "is not a valid SVG: " + takeMessage(error));
}

SvgSize declaredSize(RsvgHandle* handle, const fs::path& svg) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (!hasWidth || !hasHeight) throw Error(svg, "needs width and height attributes (its size in points)");
    // Units such as mm or % are refused, because one unit must mean one pixel at scale 1.
    if (width.unit != RSVG_UNIT_PX || height.unit != RSVG_UNIT_PX)
        throw Error(svg, "width and height must be plain numbers or px (its size in points)");
    if (!(width.length > 0) || !(height.length > 0)) throw Error(svg, "width and height must be greater than zero");
    return {width.length, height.length};
}

} // namespace

SvgSize svgSize(const fs::path& svg, const fs::path& root) {
    Handle h;
    open(h, svg, root);
    return declaredSize(h.handle, svg);
}

Bitmap rasterise(const fs::path& svg, double scale, const fs::path& root) {
    if (!(scale > 0)) throw Error(svg, "scale must be greater than zero");
    Handle h;
    open(h, svg, root);
    const SvgSize size = declaredSize(h.handle, svg);
    // Rounds to the nearest pixel but never to nothing: 33.3 points at scale 1.5 give 50 pixels,
    // and 0.2 points at scale 1 give 1.
    const int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int hgt = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    // Tested before the surface is made, which at this limit takes 8192 x 8192 x 4 bytes, or 256
    // MiB.
    if (w > 8192 || hgt > 8192) throw Error(svg, "is too large at scale " + std::to_string(scale));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(hgt)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(h.handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!drawn) {
        cairo_surface_destroy(surface);
        throw Error(svg, "cannot be drawn: " + takeMessage(error));
    }
    // Cairo may hold drawing back until a flush, so this must come before the pixels are read
    // directly.
    cairo_surface_flush(surface);

    // Cairo holds premultiplied native-endian ARGB words; PNG wants straight RGBA bytes.
    Bitmap bitmap(w, hgt);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < hgt; ++y) {
        // The stride counts bytes and may exceed w * 4, so rows are found by it and not by the
        // width.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            uint8_t* out = bitmap.at(x, y);
            // Keeps the division below from dividing by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const unsigned channels[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
            // Divides by alpha, rounding to nearest: a channel of 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. The cap catches a channel above its alpha.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(std::min(255u, (channels[c] * 255 + a / 2) / a));
            out[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return bitmap;
}

std::vector<fs::path> svgReferences(const fs::path& svg, const fs::path& root) {
    const fs::path absoluteRoot = fs::absolute(root).lexically_normal();
    std::set<fs::path> seen;
    std::vector<fs::path> order;
    std::vector<fs::path> pending{fs::absolute(svg).lexically_normal()};
    while (!pending.empty()) {
        const fs::path file = pending.back();
        pending.pop_back();
        const std::string text = readFile(file);
        for (std::sregex_iterator it(text.begin(), text.end(), referencePattern()), end; it != end; ++it) {
            const std::string target = (*it)[3].str();
            if (!isFileReference(target)) continue;
            const fs::path resolved = resolveReference(file, target, absoluteRoot);
            // seen stops duplicates and loops. The starting SVG is not in it at first, so when
            // a.svg uses b.svg and b.svg uses a.svg, the result is b.svg, a.svg, and the search
            // ends.
            if (seen.insert(resolved).second) {
                order.push_back(resolved);
                const auto ext = resolved.extension();
                // Pictures such as PNG are listed but not opened to look for more references.
                if (ext == ".svg" || ext == ".css") pending.push_back(resolved);
            }
        }
    }
    return order;
}

} // namespace bake
