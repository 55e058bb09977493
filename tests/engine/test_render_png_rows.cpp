// Pictures streamed from PNG files a band of rows at a time must be the
// pictures the whole-file decoder gives, whatever the file stores; what cannot
// be streamed is left to that decoder, and a broken file fails with a log line.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PngRowReader.h"
#include "engine/Texture2D.h"
#include "engine/render/GLResources.h"
#include "test_render_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes PNG files with libpng into a temporary directory and reads each one twice, in bands
// through PngRowReader and whole through decodeImageFile; the two results must match byte for
// byte. Further tests feed the reader files it has to refuse or that break off halfway. The last
// one follows a texture that streams from its file, loses its GL handle and streams again.
struct Stored {
    const char* name;
    int colorType, bitDepth;
    bool interlaced = false;
};

// A w x h picture in the given PNG storage, with values that differ per texel
// and channel (a palette of 40 entries, some of them see-through).
bool writeTestPng(const std::string& path, int w, int h, const Stored& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handlers were given, so libpng reports a failure by jumping back to this point; the
    // writer and the file are then released here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[40];
    png_byte alpha[40];
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 40; ++i) {
            // The casts wrap modulo 256: entry 7 has a blue of 259, stored as 3.
            palette[i] = png_color{(png_byte)(i * 6), (png_byte)(255 - i * 5), (png_byte)(i * 37)};
            alpha[i] = (png_byte)(i < 20 ? i * 13 : 255);
        }
        png_set_PLTE(png, info, palette, 40);
        // Only the first 20 entries get a stored alpha, from 0 up to 19 * 13 = 247. PNG treats
        // palette entries beyond that list as opaque.
        png_set_tRNS(png, info, alpha, 20, nullptr);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // The rows are filled as packed bytes, not as texels: 37 grey pixels of 2 bits take 74 bits,
    // so 10 bytes.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < h; ++y)
        for (size_t i = 0; i < rowBytes; ++i) {
            // For RGBA, row 1 and byte 5 give 31 + 85 + 50 = 166; larger sums wrap when narrowed
            // to a byte.
            unsigned v = (unsigned)(y * 31 + i * 17 + (i % (size_t)channels) * 50);
            // A palette index has to stay below 40, or it would name an entry that does not exist.
            if (s.colorType == PNG_COLOR_TYPE_PALETTE) v %= 40;
            rows[y][i] = (png_byte)v;
        }
    std::vector<png_bytep> pointers;
    // libpng takes an array of row pointers, so the row buffers must stay in place until the image
    // is written.
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

class PngRowsTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The process id keeps test runs that overlap from sharing, and deleting, each other's
        // files.
        m_tDir = fs::temp_directory_path() / ("ba-png-rows-" + std::to_string(::getpid()));
        fs::create_directories(m_tDir);
    }
    void TearDown() override {
        fs::remove_all(m_tDir);
        RenderTest::TearDown();
    }
    std::string file(const std::string& name) const { return (m_tDir / name).string(); }
    fs::path m_tDir;
};

// Streams the whole file in bands of `band` rows.
bool streamAll(const std::string& path, int band, int& w, int& h, std::vector<uint8_t>& rgba) {
    PngRowReader reader;
    if (!reader.open(path)) return false;
    // The size comes from the header, so the caller receives it even if a later row fails.
    w = reader.width();
    h = reader.height();
    rgba.assign((size_t)w * h * 4, 0);
    // The last band is cut to the rows that are left: 23 rows in bands of 5 start at 0, 5, 10, 15
    // and 20, and the last asks for 3.
    for (int y = 0; y < h; y += band)
        if (!reader.read(rgba.data() + (size_t)y * w * 4, std::min(band, h - y))) return false;
    return true;
}

TEST_F(PngRowsTest, EveryStoredFormatStreamsAsTheWholeFileDecoderReadsIt) {
    const Stored formats[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},  {"rgb8", PNG_COLOR_TYPE_RGB, 8},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8},       {"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2},       {"palette8", PNG_COLOR_TYPE_PALETTE, 8},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16}, {"rgb16", PNG_COLOR_TYPE_RGB, 16},
    };
    for (const Stored& s : formats) {
        const std::string path = file(std::string(s.name) + ".png");
        // An odd width leaves the last byte of a 2-bit row partly unused, so padding bits read as
        // pixels would show up in the comparison.
        ASSERT_TRUE(writeTestPng(path, 37, 23, s)) << s.name;
        ImageData whole;
        ASSERT_TRUE(decodeImageFile(path, whole)) << s.name;
        int w = 0, h = 0;
        std::vector<uint8_t> streamed;
        ASSERT_TRUE(streamAll(path, 5, w, h, streamed)) << s.name;  // 23 rows: a short last band
        EXPECT_EQ(w, 37);
        EXPECT_EQ(h, 23);
        EXPECT_EQ(streamed, whole.rgba) << s.name;
    }
}

TEST_F(PngRowsTest, WhatCannotStreamIsLeftToTheWholeDecoderAndABrokenFileFails) {
    // One reader serves every attempt, so the successful open further down also shows that refused
    // files leave it usable.
    PngRowReader reader;
    const std::string interlaced = file("interlaced.png");
    ASSERT_TRUE(writeTestPng(interlaced, 16, 16, {"interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true}));
    EXPECT_FALSE(reader.open(interlaced)) << "its rows do not come in order";
    std::FILE* f = std::fopen(file("not.png").c_str(), "wb");
    std::fputs("GIF89a, not a PNG at all", f);
    std::fclose(f);
    EXPECT_FALSE(reader.open(file("not.png")));
    EXPECT_FALSE(reader.open(file("missing.png")));

    // Cut in the middle of its pixel data: the header reads, the rows do not.
    const std::string good = file("good.png"), cut = file("cut.png");
    ASSERT_TRUE(writeTestPng(good, 64, 64, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8}));
    std::vector<char> bytes(fs::file_size(good));
    f = std::fopen(good.c_str(), "rb");
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    f = std::fopen(cut.c_str(), "wb");
    // Half of the file still includes the header at its start, so opening can succeed and the
    // failure comes from the rows.
    std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
    std::fclose(f);
    // Capturing starts after the refusals above, so the expected message can only come from the
    // cut file.
    LogCapture logs;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(streamAll(cut, 8, w, h, rgba));
    EXPECT_TRUE(logs.contains("Image: cannot decode")) << "the broken file is named in the log";

    ASSERT_TRUE(reader.open(good));
    std::vector<uint8_t> rows(64 * 4 * 64);
    EXPECT_TRUE(reader.read(rows.data(), 60));
    // After 60 of 64 rows, a request for five must be refused as a whole and not shortened to
    // four.
    EXPECT_FALSE(reader.read(rows.data(), 5)) << "only four rows are left";
}

TEST_F(PngRowsTest, ATextureStreamsFromItsFileKeepingOnlyItsOpacityAndStreamsAgainAfterAContextLoss) {
    // Alpha differs from texel to texel: some are opaque, most are not.
    const std::string path = file("sheet.png");
    ASSERT_TRUE(writeTestPng(path, 300, 200, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8}));
    ImageData whole;
    ASSERT_TRUE(decodeImageFile(path, whole));
    auto* tex = new Texture2D();
    ASSERT_TRUE(tex->initWithPngFile(path));
    EXPECT_FALSE(tex->hasPixels()) << "no decoded copy is kept";
    EXPECT_EQ(tex->getPixelsWide(), 300);
    // The picture may arrive in many bands, but it counts as one upload.
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 1u);
    const unsigned int handle = tex->getName();
    ASSERT_NE(handle, 0u);
    // Looks the handle up among the textures the renderer holds; at() throws if it is not
    // registered there.
    EXPECT_EQ(m_tRenderer.getHeldTextures().at(handle).height, 200);
    // The opacity mask, built band by band, agrees with the decoded picture.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 300; x += 11)
            EXPECT_EQ(tex->isRectOpaque(x, y, x + 1, y + 1), whole.rgba[((size_t)y * 300 + x) * 4 + 3] == 255)
                << x << "," << y;

    // No decoded copy exists, so the file must still be on disk at this point: asking for the name
    // again can only rebuild the texture from it.
    invalidateAllGLResources();
    EXPECT_NE(tex->getName(), 0u);
    EXPECT_EQ(m_tRenderer.getTextureUploads(), 2u) << "streamed again from the file";
    EXPECT_FALSE(tex->hasPixels());
    tex->release();

    // A file that breaks off gives no texture and holds no handle.
    std::vector<char> bytes(fs::file_size(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    f = std::fopen(file("cut.png").c_str(), "wb");
    // Two thirds of the file leave a valid header and some rows, so the failure comes while
    // streaming is under way.
    std::fwrite(bytes.data(), 1, bytes.size() * 2 / 3, f);
    std::fclose(f);
    LogCapture logs;
    // Counted before the attempt, so a handle left over from the half-loaded texture would show as
    // a difference.
    const size_t held = m_tRenderer.getHeldTextures().size();
    auto* broken = new Texture2D();
    EXPECT_FALSE(broken->initWithPngFile(file("cut.png")));
    EXPECT_EQ(m_tRenderer.getHeldTextures().size(), held);
    EXPECT_TRUE(logs.contains("cut.png"));
    // A failed init does not destroy the object; the reference from new still has to be released.
    broken->release();
}

}  // namespace
