#include "platform/bitmap_image.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/file_system.h"
#include "platform/pixel_arithmetic.h"

namespace plat {
namespace {

constexpr long long kMaxPixels = 64LL * 1024 * 1024;

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A channel of a bit-field pixel, widened to 0..255.
std::uint32_t FieldChannel(std::uint32_t px, std::uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t m = mask >> shift;
  return WidenChannel((px >> shift) & m, m);
}

bool SizeOk(long long w, long long h) { return w > 0 && h > 0 && w * h <= kMaxPixels && w <= 65536 && h <= 65536; }

}  // namespace

bool DecodeBmp(const std::uint8_t* d, std::size_t size, BitmapImage& out) {
  if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const std::uint32_t offBits = Le32(d + 10);
  const std::uint32_t hdrSize = Le32(d + 14);
  if (hdrSize < 12 || 14ULL + hdrSize > size) return false;
  long long w, h;
  int bits;
  std::uint32_t compression = 0, clrUsed = 0;
  bool core = hdrSize == 12;
  if (core) {
    w = Le16(d + 18);
    h = static_cast<std::int16_t>(Le16(d + 20));
    bits = static_cast<int>(Le16(d + 24));
  } else {
    if (hdrSize < 40) return false;
    w = static_cast<std::int32_t>(Le32(d + 18));
    h = static_cast<std::int32_t>(Le32(d + 22));
    bits = static_cast<int>(Le16(d + 28));
    compression = Le32(d + 30);
    clrUsed = Le32(d + 46);
  }
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (!SizeOk(w, h)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != 0 && compression != 3) return false;  // BI_RGB and BI_BITFIELDS
  if (compression == 3 && bits != 16 && bits != 32) return false;

  std::uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  if (bits == 16) {
    rMask = 0x7C00;
    gMask = 0x03E0;
    bMask = 0x001F;
  }
  if (bits == 32) {
    rMask = 0xFF0000;
    gMask = 0xFF00;
    bMask = 0xFF;
  }
  std::size_t tablePos = 14 + hdrSize;
  if (compression == 3) {
    // The masks follow a 40-byte header, or sit inside a larger one.
    if (14ULL + 40 + 12 > size) return false;
    rMask = Le32(d + 54);
    gMask = Le32(d + 58);
    bMask = Le32(d + 62);
    if (hdrSize >= 56 && 14ULL + 56 <= size) aMask = Le32(d + 66);
    if (hdrSize == 40) tablePos += 12;
  }

  out = BitmapImage{};
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.bitCount = bits;
  if (bits <= 8) {
    const std::size_t maxEntries = std::size_t{1} << bits;
    std::size_t n = clrUsed ? clrUsed : maxEntries;
    if (n > maxEntries) n = maxEntries;
    const std::size_t entrySize = core ? 3 : 4;
    // A table cut short by the pixel data or the file end keeps only the entries that are there.
    std::size_t limit = offBits > tablePos ? offBits : size;
    if (limit > size) limit = size;
    const std::size_t avail = limit > tablePos ? (limit - tablePos) / entrySize : 0;
    if (n > avail) n = avail;
    out.colorTable.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* e = d + tablePos + i * entrySize;
      out.colorTable[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
    }
  }

  const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
  if (offBits > size || stride * static_cast<std::size_t>(h) > size - offBits) return false;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  out.argb.resize(count);
  if (bits <= 8) out.indices.resize(count);
  for (long long y = 0; y < h; ++y) {
    const long long fileRow = topDown ? y : h - 1 - y;
    const std::uint8_t* row = d + offBits + stride * static_cast<std::size_t>(fileRow);
    std::uint32_t* o = out.argb.data() + static_cast<std::size_t>(y) * w;
    for (long long x = 0; x < w; ++x) {
      std::uint32_t c;
      if (bits <= 8) {
        const std::size_t bitPos = static_cast<std::size_t>(x) * bits;
        const std::uint8_t byte = row[bitPos / 8];
        const int idx = (byte >> (8 - bits - static_cast<int>(bitPos % 8))) & ((1 << bits) - 1);
        out.indices[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(idx);
        if (static_cast<std::size_t>(idx) < out.colorTable.size()) {
          const PALETTEENTRY& e = out.colorTable[static_cast<std::size_t>(idx)];
          c = Argb(255, e.peRed, e.peGreen, e.peBlue);
        } else {
          c = 0xFF000000u;  // an entry the table does not have is black
        }
      } else if (bits == 16) {
        const std::uint32_t px = Le16(row + x * 2);
        c = Argb(255, FieldChannel(px, rMask), FieldChannel(px, gMask), FieldChannel(px, bMask));
      } else if (bits == 24) {
        const std::uint8_t* p = row + x * 3;
        c = Argb(255, p[2], p[1], p[0]);
      } else {
        const std::uint32_t px = Le32(row + x * 4);
        c = Argb(255, FieldChannel(px, rMask), FieldChannel(px, gMask), FieldChannel(px, bMask));
      }
      o[x] = c;
    }
  }
  (void)aMask;  // Windows draws 32-bit bitmaps opaque
  return true;
}

namespace {

struct PngReadState {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (n > st->size - st->pos) png_error(png, "short file");
  std::memcpy(out, st->data + st->pos, n);
  st->pos += n;
}

void PngSilentWarning(png_structp, png_const_charp) {}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, BitmapImage& out) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngSilentWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngReadState st{data, size, 0};
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> buf;
  BitmapImage img;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &st, PngRead);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeOk(w, h)) png_error(png, "size");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  buf.resize(static_cast<std::size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = buf.data() + static_cast<std::size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  img.width = static_cast<int>(w);
  img.height = static_cast<int>(h);
  img.bitCount = 32;
  img.argb.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < img.argb.size(); ++i) {
    const std::uint8_t* p = buf.data() + i * 4;
    img.argb[i] = Argb(p[3], p[0], p[1], p[2]);
  }
  out = std::move(img);
  return true;
}

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, BitmapImage& out) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.output_message = JpegQuiet;
  std::vector<std::uint8_t> buf;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  if (!SizeOk(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  const std::size_t w = cinfo.output_width, h = cinfo.output_height;
  buf.resize(w * h * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = buf.data() + static_cast<std::size_t>(cinfo.output_scanline) * w * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  BitmapImage img;
  img.width = static_cast<int>(w);
  img.height = static_cast<int>(h);
  img.bitCount = 24;
  img.argb.resize(w * h);
  for (std::size_t i = 0; i < img.argb.size(); ++i) img.argb[i] = Argb(255, buf[i * 3], buf[i * 3 + 1], buf[i * 3 + 2]);
  out = std::move(img);
  return true;
}

bool DecodePicture(const std::uint8_t* data, std::size_t size, BitmapImage& out, PictureKinds kinds) {
  if (DecodeBmp(data, size, out)) return true;
  if (kinds == PictureKinds::BmpOnly) return false;
  return DecodePng(data, size, out) || DecodeJpeg(data, size, out);
}

bool LoadPictureFile(const std::string& programPath, BitmapImage& out, PictureKinds kinds) {
  if (programPath.empty()) return false;
  std::string bytes;
  if (!ReadWholeFile(programPath, bytes)) return false;
  return DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, kinds);
}

bool WritePngFile(const std::string& diskPath, const std::uint32_t* pixels, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  std::FILE* f = std::fopen(diskPath.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngSilentWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return false;
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(ArgbR(src[x]));
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(ArgbG(src[x]));
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(ArgbB(src[x]));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace plat
