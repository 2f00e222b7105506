/*
 * Decodes BMP, PNG and JPEG pictures into rows of 32-bit ARGB pixels, and writes PNG files.
 * PictureReader owns the open file and tries one decoder after another; the one that accepts the
 * headers fills in the picture's header and stays ready. ReadRows then passes the rows to a sink
 * from the top down, once per opening, and the sink may stop early. The functions at the end wrap
 * this for callers who want a whole picture in memory. The PNG and JPEG libraries report errors by
 * longjmp, so buffers are created before the setjmp that guards their use.
 */
#include "platform/bitmap_image.h"

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>

#include "platform/file_system.h"
#include "platform/pixel_arithmetic.h"
#include "platform/raster_device.h"
#include "platform/surface_memory.h"

namespace plat {
namespace {

// This is 67,108,864 pixels: 8192 x 8192 just passes, and at four bytes a pixel that is 256 MB.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// The product is formed before the side limits are tested; it cannot overflow, because the
// callers' sides come from fields of at most 32 bits and stay within 2^31.
bool SizeOk(long long w, long long h) { return w > 0 && h > 0 && w * h <= kMaxPixels && w <= 65536 && h <= 65536; }

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A channel of a bit-field pixel, widened to 0..255.
std::uint32_t FieldChannel(std::uint32_t px, std::uint32_t mask) {
  // A zero mask has no lowest set bit for the loop below to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // For mask 0x7C00 the shift is 10 and m is 31, so the channel is handed on as a value out of 31.
  const std::uint32_t m = mask >> shift;
  return WidenChannel((px >> shift) & m, m);
}

// The file's length, or -1 when it cannot be told (a pipe).
long long FileLength(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long n = std::ftell(f);
  // On success the position is back at the start of the file.
  if (n < 0 || std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return n;
}

// Reads exactly n bytes at an absolute offset; a short read counts as failure. Zero bytes succeed,
// which an empty colour table relies on.
bool ReadAt(std::FILE* f, long long offset, void* out, std::size_t n) {
  if (offset < 0 || offset > LONG_MAX) return false;
  if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return false;
  return n == 0 || std::fread(out, 1, n, f) == n;
}

}  // namespace

// One attempt at one format. The subclass's Open checks the headers, then ReadRows runs at most
// once; PictureReader copies the two flags out before it destroys the decoder.
class PictureReader::Decoder {
 public:
  virtual ~Decoder() = default;
  // False means the rows could not be read. A sink that returns false has merely seen enough, and
  // the result is still true.
  virtual bool ReadRows(const PictureRowSink& sink) = 0;
  // Set when the rows were not read for want of surface memory rather than for damage.
  bool memoryRefused = false;
  // Set when a JPEG was given up for starting more than kMaxJpegScans scans.
  bool tooManyScans = false;
};

namespace {

// ---- BMP -------------------------------------------------------------------------------------------

class BmpDecoder : public PictureReader::Decoder {
 public:
  // Reads the headers and the colour table; the rows stay in the file until they are asked for.
  bool Open(std::FILE* f, PictureHeader& header);
  bool ReadRows(const PictureRowSink& sink) override;

 private:
  // Both pointers are borrowed from the PictureReader: the file must stay open and the header in
  // place until the rows are read.
  std::FILE* m_file = nullptr;
  const PictureHeader* m_header = nullptr;
  bool m_topDown = false;
  std::uint32_t m_offBits = 0;
  std::size_t m_stride = 0;
  std::uint32_t m_rMask = 0, m_gMask = 0, m_bMask = 0;
};

// Validates the whole layout before it sets a member or touches `out`, so a refused file leaves
// both as they were.
bool BmpDecoder::Open(std::FILE* f, PictureHeader& out) {
  const long long size = FileLength(f);
  // The fields used below lie in the first 70 bytes (the largest header read is 56 bytes).
  std::uint8_t d[70] = {};
  // 26 bytes are the 14-byte file header plus the smallest information header, 12 bytes. A file
  // shorter than 70 bytes leaves the rest of d zero.
  if (size < 26 || !ReadAt(f, 0, d, static_cast<std::size_t>(std::min<long long>(size, sizeof d)))) return false;
  if (d[0] != 'B' || d[1] != 'M') return false;
  const std::uint32_t offBits = Le32(d + 10);
  const std::uint32_t hdrSize = Le32(d + 14);
  if (hdrSize < 12 || 14LL + hdrSize > size) return false;
  long long w, h;
  int bits;
  std::uint32_t compression = 0, clrUsed = 0;
  // The 12-byte header has 16-bit sizes and three-byte colour entries, and no compression or
  // colour count, so those two stay 0.
  const bool core = hdrSize == 12;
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
  // h is a long long, so even the lowest 32-bit height can be negated.
  if (topDown) h = -h;
  if (!SizeOk(w, h)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != 0 && compression != 3) return false;  // BI_RGB and BI_BITFIELDS
  if (compression == 3 && bits != 16 && bits != 32) return false;

  std::uint32_t rMask = 0, gMask = 0, bMask = 0;
  // Without masks of its own a 16-bit picture has five bits per channel; BI_BITFIELDS replaces
  // these defaults below.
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
  long long tablePos = 14LL + hdrSize;
  if (compression == 3) {
    // The masks follow a 40-byte header, or sit inside a larger one.
    if (14LL + 40 + 12 > size) return false;
    rMask = Le32(d + 54);
    gMask = Le32(d + 58);
    bMask = Le32(d + 62);
    if (hdrSize == 40) tablePos += 12;
  }

  PictureHeader header;
  header.width = static_cast<int>(w);
  header.height = static_cast<int>(h);
  header.bitCount = bits;
  if (bits <= 8) {
    const std::size_t maxEntries = std::size_t{1} << bits;
    // A count of 0 stands for the full table, 16 entries at 4 bits; a larger count than the depth
    // can address is cut to that.
    std::size_t n = clrUsed ? clrUsed : maxEntries;
    if (n > maxEntries) n = maxEntries;
    const std::size_t entrySize = core ? 3 : 4;
    // A table cut short by the pixel data or the file end keeps only the entries that are there.
    long long limit = offBits > tablePos ? offBits : size;
    if (limit > size) limit = size;
    // With a 40-byte header the table starts at 54. Pixels at 1078 leave room for (1078 - 54) / 4
    // = 256 entries, pixels at 154 for only 25.
    const std::size_t avail = limit > tablePos ? static_cast<std::size_t>(limit - tablePos) / entrySize : 0;
    if (n > avail) n = avail;
    std::uint8_t table[256 * 4];
    if (!ReadAt(f, tablePos, table, n * entrySize)) return false;
    header.colorTable.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* e = table + i * entrySize;
      // The file stores blue, green, red; the palette entry takes red first.
      header.colorTable[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
    }
  }

  // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words,
  // so 32 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
  // The offset is tested first so that the subtraction cannot go negative. Passing means that
  // every row lies inside the file.
  if (offBits > size || stride * static_cast<std::size_t>(h) > static_cast<std::size_t>(size - offBits)) return false;
  m_file = f;
  m_topDown = topDown;
  m_offBits = offBits;
  m_stride = stride;
  m_rMask = rMask;
  m_gMask = gMask;
  m_bMask = bMask;
  out = std::move(header);
  m_header = &out;
  return true;
}

bool BmpDecoder::ReadRows(const PictureRowSink& sink) {
  const PictureHeader& hd = *m_header;
  const int w = hd.width, h = hd.height, bits = hd.bitCount;
  std::vector<std::uint8_t> row(m_stride);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(w));
  std::vector<std::uint8_t> indices(bits <= 8 ? static_cast<std::size_t>(w) : 0);
  for (int y = 0; y < h; ++y) {
    // Rows normally run from the bottom up: in a picture 100 high, row 0 for the sink is row 99 of
    // the file.
    const long long fileRow = m_topDown ? y : h - 1 - y;
    if (!ReadAt(m_file, m_offBits + static_cast<long long>(m_stride) * fileRow, row.data(), m_stride)) return false;
    for (int x = 0; x < w; ++x) {
      std::uint32_t c;
      if (bits <= 8) {
        const std::size_t bitPos = static_cast<std::size_t>(x) * bits;
        const std::uint8_t byte = row[bitPos / 8];
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bitPos 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half; x = 2 gives shift 4, the high half.
        const int idx = (byte >> (8 - bits - static_cast<int>(bitPos % 8))) & ((1 << bits) - 1);
        // The index is passed on as stored, even where the colour table has no entry for it.
        indices[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(idx);
        if (static_cast<std::size_t>(idx) < hd.colorTable.size()) {
          const PALETTEENTRY& e = hd.colorTable[static_cast<std::size_t>(idx)];
          c = Argb(255, e.peRed, e.peGreen, e.peBlue);
        } else {
          c = 0xFF000000u;  // an entry the table does not have is black
        }
      } else if (bits == 16) {
        const std::uint32_t px = Le16(row.data() + static_cast<std::size_t>(x) * 2);
        c = Argb(255, FieldChannel(px, m_rMask), FieldChannel(px, m_gMask), FieldChannel(px, m_bMask));
      } else if (bits == 24) {
        const std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * 3;
        c = Argb(255, p[2], p[1], p[0]);
      } else {
        // Windows draws 32-bit bitmaps opaque: an alpha mask is not read.
        const std::uint32_t px = Le32(row.data() + static_cast<std::size_t>(x) * 4);
        c = Argb(255, FieldChannel(px, m_rMask), FieldChannel(px, m_gMask), FieldChannel(px, m_bMask));
      }
      argb[static_cast<std::size_t>(x)] = c;
    }
    if (!sink(y, argb.data(), bits <= 8 ? indices.data() : nullptr)) return true;
  }
  return true;
}

// ---- PNG -------------------------------------------------------------------------------------------

void PngSilentWarning(png_structp, png_const_charp) {}

class PngDecoder : public PictureReader::Decoder {
 public:
  // Also cleans up after an Open that failed halfway, when m_info may still be null.
  ~PngDecoder() override {
    if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
  }
  bool Open(std::FILE* f, PictureHeader& header);
  bool ReadRows(const PictureRowSink& sink) override;

 private:
  png_structp m_png = nullptr;
  png_infop m_info = nullptr;
  int m_passes = 1;
  int m_width = 0, m_height = 0;
};

bool PngDecoder::Open(std::FILE* f, PictureHeader& header) {
  png_byte sig[8];
  if (!ReadAt(f, 0, sig, sizeof sig) || png_sig_cmp(sig, 0, 8) != 0) return false;
  m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngSilentWarning);
  if (!m_png) return false;
  m_info = png_create_info_struct(m_png);
  if (!m_info) return false;
  // From here to the end of Open a libpng error lands on this line a second time and refuses the
  // file; the destructor frees the structures.
  if (setjmp(png_jmpbuf(m_png))) return false;
  png_init_io(m_png, f);
  // ReadAt has already consumed the signature and the file stands at byte 8, so libpng must be
  // told not to expect it again.
  png_set_sig_bytes(m_png, 8);
  png_read_info(m_png, m_info);
  const png_uint_32 w = png_get_image_width(m_png, m_info), h = png_get_image_height(m_png, m_info);
  if (!SizeOk(w, h)) return false;
  // These settings bring palette, grey, 16-bit and alpha-less pictures to one form, 8-bit red,
  // green, blue, alpha, with 255 where there was no alpha. They must precede png_read_update_info,
  // which works out the resulting row size.
  png_set_expand(m_png);
  png_set_strip_16(m_png);
  png_set_gray_to_rgb(m_png);
  png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
  m_passes = png_set_interlace_handling(m_png);
  png_read_update_info(m_png, m_info);
  // ReadRows sizes its buffers as four bytes a pixel, so a different row size must not get
  // through.
  if (png_get_rowbytes(m_png, m_info) != static_cast<png_size_t>(w) * 4) return false;
  m_width = static_cast<int>(w);
  m_height = static_cast<int>(h);
  header = PictureHeader{};
  header.width = m_width;
  header.height = m_height;
  header.bitCount = 32;
  return true;
}

bool PngDecoder::ReadRows(const PictureRowSink& sink) {
  const std::size_t w = static_cast<std::size_t>(m_width);
  std::vector<std::uint32_t> argb(w);
  // Rows of an interlaced picture are only whole after its last pass: such a picture is decoded into
  // one buffer first, which counts as surface memory while it exists.
  SurfaceBytes whole;
  std::vector<png_bytep> rows;
  std::vector<std::uint8_t> line;
  if (m_passes > 1) {
    const std::uint64_t bytes = static_cast<std::uint64_t>(w) * 4 * static_cast<std::uint64_t>(m_height);
    // Asked before allocating, so that the caller can tell a lack of memory from a damaged file.
    if (!SurfaceMemoryFits(bytes)) {
      memoryRefused = true;
      return false;
    }
    whole.Assign(static_cast<std::size_t>(bytes));
    rows.resize(static_cast<std::size_t>(m_height));
    for (int y = 0; y < m_height; ++y) rows[static_cast<std::size_t>(y)] = whole.data() + y * w * 4;
  } else {
    line.resize(w * 4);
  }
  // The jump target set in Open died when Open returned, so it is set anew. The buffers above
  // exist already, and the plain return releases them after an error.
  if (setjmp(png_jmpbuf(m_png))) return false;
  if (m_passes > 1) png_read_image(m_png, rows.data());
  for (int y = 0; y < m_height; ++y) {
    const std::uint8_t* p;
    if (m_passes > 1) {
      p = rows[static_cast<std::size_t>(y)];
    } else {
      png_read_row(m_png, line.data(), nullptr);
      p = line.data();
    }
    // libpng delivers red, green, blue, alpha; Argb takes alpha first.
    for (std::size_t x = 0; x < w; ++x) argb[x] = Argb(p[x * 4 + 3], p[x * 4], p[x * 4 + 1], p[x * 4 + 2]);
    if (!sink(y, argb.data(), nullptr)) return true;
  }
  return true;
}

// ---- JPEG ------------------------------------------------------------------------------------------

struct JpegError {
  // Must stay the first member: the callbacks get a pointer to mgr and cast it to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool tooManyScans = false;
};

// libjpeg requires that error_exit does not return, hence the jump to the latest setjmp. The
// error's code stays in mgr, where ReadRows looks at it.
void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// libjpeg calls this between pieces of its work, also while it takes in the scans of a progressive
// picture: one that starts more scans than kMaxJpegScans is given up as damaged.
void JpegScanWatch(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  // A picture with exactly kMaxJpegScans scans still passes.
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  err->tooManyScans = true;
  std::longjmp(err->jump, 1);
}

// The work memory that libjpeg may take besides the picture's surface (a progressive picture keeps
// all its coefficients until its last scan): what is left of the surface memory, and at least what
// any plain picture needs.
long JpegWorkMemory() {
  constexpr std::uint64_t kLeast = 16u << 20;
  const RasterCaps& caps = GetRasterDevice().caps;
  const std::uint64_t used = SurfaceBytesInUse();
  // The comparison keeps the unsigned subtraction from wrapping when more is in use than the limit
  // allows.
  const std::uint64_t left = used < caps.nSurfaceMemory ? caps.nSurfaceMemory - used : 0;
  // At least 16 MiB, and no more than a long can hold, as libjpeg's limit is a long.
  return static_cast<long>(std::min<std::uint64_t>(std::max(left, kLeast), LONG_MAX));
}

// m_cinfo points into m_err and m_progress of the same object, so a decoder must not be copied or
// moved once opened; the reader holds it by pointer.
class JpegDecoder : public PictureReader::Decoder {
 public:
  ~JpegDecoder() override {
    if (m_created) jpeg_destroy_decompress(&m_cinfo);
  }
  bool Open(std::FILE* f, PictureHeader& header);
  bool ReadRows(const PictureRowSink& sink) override;

 private:
  jpeg_decompress_struct m_cinfo{};
  JpegError m_err{};
  jpeg_progress_mgr m_progress{};
  bool m_created = false;
};

bool JpegDecoder::Open(std::FILE* f, PictureHeader& header) {
  std::uint8_t soi[3];
  if (!ReadAt(f, 0, soi, sizeof soi) || soi[0] != 0xFF || soi[1] != 0xD8) return false;
  // Unlike the PNG path, libjpeg reads the signature itself and needs the file from its first
  // byte.
  if (std::fseek(f, 0, SEEK_SET) != 0) return false;
  // The error manager and the jump target come before jpeg_create_decompress, which can already
  // report an error.
  m_cinfo.err = jpeg_std_error(&m_err.mgr);
  m_err.mgr.error_exit = JpegFail;
  m_err.mgr.output_message = JpegQuiet;
  if (setjmp(m_err.jump)) return false;
  jpeg_create_decompress(&m_cinfo);
  m_created = true;
  m_progress.progress_monitor = JpegScanWatch;
  // Set after creation, because jpeg_create_decompress clears the structure apart from its error
  // manager.
  m_cinfo.progress = &m_progress;
  jpeg_stdio_src(&m_cinfo, f);
  jpeg_read_header(&m_cinfo, TRUE);
  // Has to follow jpeg_read_header, which chooses a default output format. Grey pictures then also
  // come out with three components.
  m_cinfo.out_color_space = JCS_RGB;
  if (!SizeOk(m_cinfo.image_width, m_cinfo.image_height)) return false;
  header = PictureHeader{};
  header.width = static_cast<int>(m_cinfo.image_width);
  header.height = static_cast<int>(m_cinfo.image_height);
  header.bitCount = 24;
  return true;
}

bool JpegDecoder::ReadRows(const PictureRowSink& sink) {
  const std::size_t w = m_cinfo.image_width;
  std::vector<std::uint8_t> line(w * 3);
  std::vector<std::uint32_t> argb(w);
  // Replaces the jump target of Open, whose frame is gone.
  if (setjmp(m_err.jump)) {
    // Past its work memory libjpeg wants a backing store, which it has not here.
    memoryRefused = !m_err.tooManyScans &&
                    (m_err.mgr.msg_code == JERR_NO_BACKING_STORE || m_err.mgr.msg_code == JERR_OUT_OF_MEMORY);
    tooManyScans = m_err.tooManyScans;
    return false;
  }
  // The limit must be in place before jpeg_start_decompress, where libjpeg allocates its large
  // buffers.
  m_cinfo.mem->max_memory_to_use = JpegWorkMemory();
  jpeg_start_decompress(&m_cinfo);
  // line holds w * 3 bytes, so a scanline of another shape would not fit it.
  if (m_cinfo.output_width != w || m_cinfo.output_components != 3) return false;
  while (m_cinfo.output_scanline < m_cinfo.output_height) {
    const int y = static_cast<int>(m_cinfo.output_scanline);
    JSAMPROW row = line.data();
    if (jpeg_read_scanlines(&m_cinfo, &row, 1) != 1) return false;
    for (std::size_t x = 0; x < w; ++x) argb[x] = Argb(255, line[x * 3], line[x * 3 + 1], line[x * 3 + 2]);
    if (!sink(y, argb.data(), nullptr)) {
      // Finishing is an error while scanlines are left, so an early stop aborts instead.
      jpeg_abort_decompress(&m_cinfo);
      return true;
    }
  }
  jpeg_finish_decompress(&m_cinfo);
  return true;
}

}  // namespace

// ---- the reader --------------------------------------------------------------------------------------

PictureReader::PictureReader() = default;

PictureReader::~PictureReader() { Close(); }

void PictureReader::Close() {
  m_decoder.reset();  // before the file it reads
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_header = PictureHeader{};
  m_memoryRefused = false;
  m_tooManyScans = false;
}

// Starts from a clean header and a new decoder each time. The decoder gets m_header itself, not a
// copy, since the BMP decoder keeps its address for ReadRows.
bool PictureReader::OpenAs(Format format) {
  m_decoder.reset();
  m_header = PictureHeader{};
  switch (format) {
    case Format::Bmp: {
      auto d = std::make_unique<BmpDecoder>();
      if (!d->Open(m_file, m_header)) return false;
      m_decoder = std::move(d);
      return true;
    }
    case Format::Png: {
      auto d = std::make_unique<PngDecoder>();
      if (!d->Open(m_file, m_header)) return false;
      m_decoder = std::move(d);
      return true;
    }
    case Format::Jpeg: {
      auto d = std::make_unique<JpegDecoder>();
      if (!d->Open(m_file, m_header)) return false;
      m_decoder = std::move(d);
      return true;
    }
  }
  return false;
}

// Takes over the file: it is closed by Close, also when no format fits, so the caller must not
// close it.
bool PictureReader::OpenStream(std::FILE* file, PictureKinds kinds) {
  Close();
  if (!file) return false;
  m_file = file;
  // The attempts can share the file because each one starts by reading at offset 0.
  if (OpenAs(Format::Bmp)) return true;
  if (kinds == PictureKinds::BmpPngJpeg && (OpenAs(Format::Png) || OpenAs(Format::Jpeg))) return true;
  Close();
  return false;
}

bool PictureReader::Open(const std::string& programPath, PictureKinds kinds) {
  if (programPath.empty()) return false;
  return OpenStream(plat::OpenFile(programPath, "rb"), kinds);
}

bool PictureReader::OpenMemory(const std::uint8_t* data, std::size_t size, PictureKinds kinds) {
  if (!data || size == 0) {
    Close();
    return false;
  }
  // The stream is opened for reading, so the data is not written to despite the cast. fmemopen
  // does not copy it: it must stay valid until the reader is closed.
  return OpenStream(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"), kinds);
}

bool PictureReader::ReadRows(const PictureRowSink& sink) {
  if (!m_decoder) return false;
  const bool ok = m_decoder->ReadRows(sink);
  // Copied out before the decoder goes, so that the reason for a failure can still be asked for. A
  // second call finds no decoder and returns false.
  m_memoryRefused = m_decoder->memoryRefused;
  m_tooManyScans = m_decoder->tooManyScans;
  m_decoder.reset();  // a decoder reads its rows once
  return ok;
}

namespace {

// Collects the rows in a local image and moves it to `out` at the end, so a picture that breaks
// off leaves `out` unchanged.
bool ReadWhole(PictureReader& reader, BitmapImage& out) {
  const PictureHeader& h = reader.Header();
  BitmapImage img;
  img.width = h.width;
  img.height = h.height;
  img.bitCount = h.bitCount;
  img.colorTable = h.colorTable;
  const std::size_t w = static_cast<std::size_t>(h.width);
  img.argb.resize(w * static_cast<std::size_t>(h.height));
  if (h.IsIndexed()) img.indices.resize(img.argb.size());
  const bool ok = reader.ReadRows([&](int y, const std::uint32_t* argb, const std::uint8_t* indices) {
    std::copy(argb, argb + w, img.argb.begin() + static_cast<std::ptrdiff_t>(y * w));
    if (indices) std::copy(indices, indices + w, img.indices.begin() + static_cast<std::ptrdiff_t>(y * w));
    return true;
  });
  if (!ok) return false;
  out = std::move(img);
  return true;
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, BitmapImage& out) {
  PictureReader reader;
  return reader.OpenMemory(data, size, PictureKinds::BmpOnly) && ReadWhole(reader, out);
}

// The reader lives only for this call, so the caller may release the data afterwards.
bool DecodePicture(const std::uint8_t* data, std::size_t size, BitmapImage& out, PictureKinds kinds) {
  PictureReader reader;
  return reader.OpenMemory(data, size, kinds) && ReadWhole(reader, out);
}

bool LoadPictureFile(const std::string& programPath, BitmapImage& out, PictureKinds kinds) {
  PictureReader reader;
  return reader.Open(programPath, kinds) && ReadWhole(reader, out);
}

// Writes 8-bit RGB from rows that follow one another without padding; the alpha of the pixels is
// dropped.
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
  // Created before the setjmp, so that the return after an error still frees it.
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
  // Closing flushes what is still buffered, so a full disk may show only here; its result
  // therefore counts as part of the write.
  return std::fclose(f) == 0;
}

}  // namespace plat
