/*
 * Checks that density_chunk builds a PNG pHYs chunk for a pixel ratio and that with_density_chunk
 * puts that chunk into an encoded PNG. The byte arrays come from outside the code under test, so a
 * wrong CRC cannot pass by agreeing with itself. join assembles a file from the signature and
 * chunks in any chosen order, and each test compares the whole output byte for byte. Input that is
 * not a well-formed PNG raises PngFormatError, and a ratio that is not positive raises
 * std::invalid_argument.
 */
#include "export/png_density.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace penvas;
using Bytes = std::vector<std::uint8_t>;

// A 1 x 1 RGBA PNG and an encoder-written pHYs of 3780 per metre, made with
// Python's zlib so the CRCs do not come from the code under test.
const Bytes signature{0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a};
const Bytes ihdr{0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00,
                 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89};
const Bytes idat{0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf,
                 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d};
const Bytes iend{0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const Bytes encoder_phys{0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x0e,
                         0xc4, 0x00, 0x00, 0x0e, 0xc4, 0x01, 0x95, 0x2b, 0x0e, 0x1b};
// Expected chunks, CRC from Python's binascii.crc32.
const Bytes phys_ratio_1{0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x0b,
                         0x13, 0x00, 0x00, 0x0b, 0x13, 0x01, 0x00, 0x9a, 0x9c, 0x18};
const Bytes phys_ratio_2{0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x16,
                         0x27, 0x00, 0x00, 0x16, 0x27, 0x01, 0x36, 0xac, 0xe7, 0x79};

// Concatenates the parts in the order given; passing pointers keeps the shared arrays from being
// copied into the initializer list.
Bytes join(std::initializer_list<const Bytes*> parts) {
  Bytes out;
  for (const Bytes* part : parts) out.insert(out.end(), part->begin(), part->end());
  return out;
}

TEST(PngDensity, ChunkBytesAtRatioOneAndTwo) {
  EXPECT_EQ(pixels_per_metre(1), 2835U);
  EXPECT_EQ(pixels_per_metre(2), 5671U);
  EXPECT_EQ(density_chunk(1), phys_ratio_1);
  EXPECT_EQ(density_chunk(2), phys_ratio_2);
}

TEST(PngDensity, InsertedJustBeforeTheFirstImageData) {
  const Bytes png = join({&signature, &ihdr, &idat, &iend});
  // The new chunk goes after IHDR and directly before the first IDAT, and every other byte is
  // unchanged.
  EXPECT_EQ(with_density_chunk(png, 1), join({&signature, &ihdr, &phys_ratio_1, &idat, &iend}));
}

TEST(PngDensity, ReplacesTheEncodersOwnChunk) {
  // The encoder's own pHYs is replaced where it stood, not kept alongside the new one. Only one
  // chunk is added even though there are two IDAT chunks.
  const Bytes png = join({&signature, &ihdr, &encoder_phys, &idat, &idat, &iend});
  EXPECT_EQ(with_density_chunk(png, 2),
            join({&signature, &ihdr, &phys_ratio_2, &idat, &idat, &iend}));
}

TEST(PngDensity, RejectsWhatIsNotAPng) {
  const Bytes jpeg{0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46};
  Bytes truncated = join({&signature, &ihdr, &idat});
  // Dropping the last 5 bytes leaves the final chunk shorter than its declared length.
  truncated.resize(truncated.size() - 5);
  // With no IDAT there is nowhere to insert the chunk, so this is rejected too.
  const Bytes no_image_data = join({&signature, &ihdr, &iend});
  for (const Bytes& bad : {Bytes{}, jpeg, truncated, no_image_data}) {
    EXPECT_THROW((void)with_density_chunk(bad, 1), PngFormatError);
  }
  // NaN must fail as well as zero and negatives, so a plain "ratio <= 0" test would not be enough.
  for (const double ratio : {0.0, -1.0, std::nan("")}) {
    EXPECT_THROW((void)density_chunk(ratio), std::invalid_argument) << ratio;
  }
}

}  // namespace
