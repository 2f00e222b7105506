/*
 * Produces PNG and JPEG fixtures through libpng and libjpeg, and edits the scan structure of
 * finished JPEG bytes. PNG pixels are gathered from a callback into row buffers before the file is
 * opened, then written inside a small function that catches libpng's long jump. The JPEG side
 * encodes to memory; a marker walk finds the scans in such bytes, and both the scan count and the
 * scan repetition rest on it.
 */
#include "support/picture_writers.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// libpng reports a failure by a long jump back here: nothing of this frame changes after setjmp.
bool WritePngRows(png_structp png, png_infop info, std::FILE* f, int w, int h, bool interlaced, png_bytep* rows) {
  // A failure in any libpng call below comes back here as a nonzero value, and the caller still
  // frees the structs and closes the file.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // png_write_image makes the Adam7 passes itself, so the rows are given whole either way.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WriteRgbPng(const std::string& path, int w, int h, bool interlaced,
                 const std::function<std::uint32_t(int x, int y)>& colorAt) {
  // The rows are owned by this frame, outside the function that libpng jumps back into, so their
  // destructors run after a failure too.
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(h),
                                          std::vector<png_byte>(static_cast<std::size_t>(w) * 3));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = colorAt(x, y);
      png_byte* p = &rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * 3];
      // 0x112233 is stored as 11, 22, 33; the casts drop the higher bits.
      p[0] = static_cast<png_byte>(c >> 16);
      p[1] = static_cast<png_byte>(c >> 8);
      p[2] = static_cast<png_byte>(c);
    }
    pointers.push_back(rows[static_cast<std::size_t>(y)].data());
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = png && info && WritePngRows(png, info, f, w, h, interlaced, pointers.data());
  png_destroy_write_struct(&png, &info);
  // fclose comes first in the condition so that the file is closed even after a failed write, and
  // so that an error in flushing the buffer gives false.
  return std::fclose(f) == 0 && written;
}

std::vector<unsigned char> EncodeFlatJpeg(int w, int h, bool grey, unsigned char value, bool progressive) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so it is set before this call; quality and
  // progression change the defaults and come after it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // One row serves for the whole height, since every sample has the same value.
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(c.input_components), value);
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<unsigned char> bytes(mem, mem + size);
  // jpeg_mem_dest allocated the buffer with malloc and leaves freeing it to the caller, so it goes
  // once the bytes are copied.
  std::free(mem);
  return bytes;
}

namespace {

// Each scan of a JPEG as the bytes from its start-of-scan marker to the marker after its entropy-
// coded data (where 0xFF is followed by neither 0x00 nor a restart marker).
std::vector<std::pair<std::size_t, std::size_t>> JpegScans(const std::vector<unsigned char>& j) {
  std::vector<std::pair<std::size_t, std::size_t>> scans;
  std::size_t i = 2;  // past the start of image
  while (i + 4 <= j.size() && j[i] == 0xFF) {
    const unsigned char marker = j[i + 1];
    if (marker == 0xD9) break;  // end of image
    // The length is big-endian and counts its own two bytes: 00 11 is 17, so the next marker is at
    // i + 19.
    const std::size_t length = static_cast<std::size_t>(j[i + 2]) << 8 | j[i + 3];
    std::size_t next = i + 2 + length;
    if (marker == 0xDA) {
      // The length of a start-of-scan segment covers its header alone. The coded data has no
      // length and must be searched for the next real marker.
      while (next + 1 < j.size() &&
             !(j[next] == 0xFF && j[next + 1] != 0x00 && (j[next + 1] < 0xD0 || j[next + 1] > 0xD7)))
        ++next;
      scans.emplace_back(i, next);
    }
    i = next;
  }
  return scans;
}

}  // namespace

int JpegScanCount(const std::vector<unsigned char>& jpeg) { return static_cast<int>(JpegScans(jpeg).size()); }

std::vector<unsigned char> WithJpegScans(const std::vector<unsigned char>& jpeg, int scans) {
  const auto found = JpegScans(jpeg);
  // An empty result also covers a count below what is there; an equal count gives the JPEG back
  // unchanged.
  if (found.empty() || static_cast<int>(found.size()) > scans) return {};
  const auto [from, to] = found.back();
  std::vector<unsigned char> out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(to));
  // With 3 scans found and 5 wanted, k takes 3 and 4 and two copies go in. Tables standing before
  // the last scan are not copied.
  for (int k = static_cast<int>(found.size()); k < scans; ++k)
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(from),
               jpeg.begin() + static_cast<std::ptrdiff_t>(to));
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(to), jpeg.end());
  return out;
}
