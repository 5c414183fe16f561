// Each image decoder on a 512 x 512 picture.
#include <benchmark/benchmark.h>
#include <zlib.h>
#include "d3dx/image/decode.h"
#include "unit/image_fixtures.h"

namespace {

// Every benchmark's picture is kSide by kSide, and Decode counts kSide * kSide items per pass
// whatever the file holds.
constexpr int kSide = 512;

// Built on first use and shared by every fixture, so the pattern is made once for all the
// benchmarks.
const fixtures::Pixels& Picture() {
    static const fixtures::Pixels picture = fixtures::Pattern(kSide, kSide);
    return picture;
}

fixtures::Bytes Dxt1() {
    fixtures::Bytes body;
    // One 8-byte block per 4 x 4 texels, so 128 * 128 = 16384 blocks for 512 x 512. The first
    // colour changes with i so blocks differ, and i | 1 keeps the multiplier nonzero at i = 0,
    // with the product wrapping in 32 bits.
    for (int i = 0; i < (kSide / 4) * (kSide / 4); i++) {
        fixtures::Le16(&body, uint32_t(0xF800 + i));
        fixtures::Le16(&body, 0x001F);
        fixtures::Le32(&body, 0xE4E4E4E4u * uint32_t(i | 1));
    }
    return fixtures::Dds(kSide, kSide, 4, fixtures::FourCC("DXT1"), 0, 0, 0, 0, 0, body);
}

// A few hundred bytes of run-length Targa declaring 9472 x 4096 pixels.
fixtures::Bytes TgaRleDeclaringTooMuch() {
    fixtures::Bytes file = fixtures::Tga(fixtures::Pattern(16, 16), 16, 16, 24, false, true, 0);
    // Bytes 12 to 15 of the Targa header are width then height, low byte first (0x2500 and
    // 0x1000), while the run-length body still holds only 16 x 16 pixels.
    file[12] = 0x00, file[13] = 0x25, file[14] = 0x00, file[15] = 0x10;
    return file;
}

// Run-length bitmap rows of 200 runs of 255 pixels each, far past the row's end.
fixtures::Bytes BmpRleRunsPastTheRow() {
    fixtures::Bytes table = fixtures::BmpInfo(kSide, kSide, 8, 1, 256);
    // 256 palette entries of four bytes each, one per 8-bit index.
    for (int i = 0; i < 256; i++) fixtures::Append(&table, {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0});
    fixtures::Bytes runs;
    for (int y = 0; y < kSide; y++) {
        // Each pair is a count of 255 and a colour index, so a row asks for 200 * 255 = 51000
        // pixels against 512; {0, 0} then ends the line.
        for (int k = 0; k < 200; k++) fixtures::Append(&runs, {255, uint8_t(y + k)});
        fixtures::Append(&runs, {0, 0});
    }
    // {0, 1} ends the bitmap.
    fixtures::Append(&runs, {0, 1});
    return fixtures::BmpFile(table, runs);
}

// The picture behind twenty compressed text chunks of a megabyte each.
fixtures::Bytes PngWithCompressedTexts() {
    fixtures::Bytes file = fixtures::Png(Picture(), kSide, kSide);
    // A megabyte of one repeated byte deflates to a small fraction, so each chunk is small in the
    // file but a megabyte to inflate.
    fixtures::Bytes text(1 << 20, ' ');
    uLongf packedSize = compressBound(uLong(text.size()));
    // compress2 sets packedSize to what it wrote and the resize trims to it; the header is the
    // chunk type, the keyword, its null separator and compression method 0.
    fixtures::Bytes chunk(8 + packedSize), header = {'z', 'T', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    compress2(chunk.data(), &packedSize, text.data(), uLong(text.size()), 9);
    chunk.resize(packedSize);
    chunk.insert(chunk.begin(), header.begin(), header.end());
    // The CRC covers type and data, which is all the chunk holds at this point; the length leaves
    // out the 4-byte type.
    uint32_t crc = uint32_t(crc32(0, chunk.data(), uInt(chunk.size()))), length = uint32_t(chunk.size() - 4);
    // Length goes in front and CRC at the end, both most significant byte first.
    for (int i = 0; i < 4; i++) chunk.insert(chunk.begin() + i, uint8_t(length >> (24 - 8 * i)));
    for (int i = 0; i < 4; i++) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
    // 33 = 8 signature bytes + the header chunk's 4 + 4 + 13 + 4; each insert lands at that same
    // offset, ahead of the earlier ones.
    for (int i = 0; i < 20; i++) file.insert(file.begin() + 33, chunk.begin(), chunk.end());  // after the header chunk
    return file;
}

// Decodes the same bytes into the same Image each pass; a failed decode stops the benchmark with
// the decoder's reason.
void Decode(benchmark::State& state, const fixtures::Bytes& file) {
    Image image;
    std::string why;
    for (auto _ : state) {
        if (!DecodeImage(file.data(), file.size(), &image, &why)) state.SkipWithError(why.c_str());
        // Keeps the decode from being optimised away.
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // Items are pixels and bytes are the encoded file's size, per pass.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}

void BM_DecodeBmp24(benchmark::State& state) { Decode(state, fixtures::Bmp24(Picture(), kSide, kSide, false)); }
void BM_DecodePpm(benchmark::State& state) { Decode(state, fixtures::Ppm6(Picture(), kSide, kSide)); }
void BM_DecodeTga(benchmark::State& state) { Decode(state, fixtures::Tga(Picture(), kSide, kSide, 24, false, false, 0)); }
void BM_DecodeTgaRle(benchmark::State& state) { Decode(state, fixtures::Tga(Picture(), kSide, kSide, 24, false, true, 0)); }
void BM_DecodeDdsArgb(benchmark::State& state) { Decode(state, fixtures::DdsArgb(Picture(), kSide, kSide)); }
void BM_DecodeDdsDxt1(benchmark::State& state) { Decode(state, Dxt1()); }
void BM_DecodePng(benchmark::State& state) { Decode(state, fixtures::Png(Picture(), kSide, kSide)); }
void BM_DecodeJpeg(benchmark::State& state) { Decode(state, fixtures::Jpeg(Picture(), kSide, kSide, 90)); }

void BM_DecodeBmpRleRunsPastTheRow(benchmark::State& state) { Decode(state, BmpRleRunsPastTheRow()); }
void BM_DecodePngWithCompressedTexts(benchmark::State& state) { Decode(state, PngWithCompressedTexts()); }

// How long a file that cannot hold what it declares takes to be refused.
void BM_RefuseTgaRleDeclaringTooMuch(benchmark::State& state) {
    // Built before the loop so only the refusal is timed; here a successful decode is the error.
    const fixtures::Bytes file = TgaRleDeclaringTooMuch();
    Image image;
    std::string why;
    for (auto _ : state) {
        // Unlike Decode, no items or bytes are reported, as nothing is decoded.
        if (DecodeImage(file.data(), file.size(), &image, &why)) state.SkipWithError("decoded");
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

// The slowest refusal: a progressive JPEG of as many scans as encoders write,
// the last of them one sent again, so that all the others are read first.
void BM_RefuseJpegRepeatingItsLastScan(benchmark::State& state) {
    fixtures::JpegCoding coding;
    coding.scans = fixtures::FullPrecisionScans(59);  // 63 scans
    const fixtures::Bytes file = fixtures::RepeatLastScan(fixtures::Jpeg(Picture(), kSide, kSide, 90, coding), 1);
    Image image;
    std::string why;
    for (auto _ : state) {
        if (DecodeImage(file.data(), file.size(), &image, &why)) state.SkipWithError("decoded");
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

BENCHMARK(BM_DecodeBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePpm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTgaRle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDdsArgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDdsDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmpRleRunsPastTheRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePngWithCompressedTexts)->Unit(benchmark::kMillisecond);
// This refusal is timed in microseconds, the decodes in milliseconds.
BENCHMARK(BM_RefuseTgaRleDeclaringTooMuch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefuseJpegRepeatingItsLastScan)->Unit(benchmark::kMillisecond);

}  // namespace
