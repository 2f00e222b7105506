/*
 * Converts text between CP932 and UTF-8 through iconv and walks both encodings with fixed byte
 * ranges. Both directions go through Converter::Run, which replaces what iconv refuses and reports
 * whether it had to; the strict functions return that report and the lenient ones drop it.
 * AppendCarriedByte and CarriedByte undo each other for the backslash and bytes from 0x80 up. Run
 * and ReadableCp932 gather neighbouring carried pairs before decoding them, since one UTF-8
 * character spans several.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace plat {

// Bytes 0xA1 to 0xDF, between the two ranges, are single-byte half-width katakana.
bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The lower range overlaps ASCII, the backslash 0x5C included, so a byte can be classed only by
// walking from the start of the text.
bool IsCp932Trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

void AppendCarriedByte(std::string& out, unsigned char byte) {
  if (byte == '\\') {
    // 0xDC is 0x5C with the top bit set; it lies above 0xBF, so it cannot clash with a byte
    // carried under lead 0x85.
    out += "\x85\xDC";
  } else if (byte >= 0x80) {
    out.push_back(static_cast<char>(byte < 0xC0 ? 0x85 : 0x86));
    // The lead tells which half the byte came from and the trail holds its low six bits: 0xE2
    // gives 0x86 0xA2, and CarriedByte rebuilds 0xC0 | 0x22 = 0xE2.
    out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
  } else {
    out.push_back(static_cast<char>(byte));  // nothing else needs carrying
  }
}

int CarriedByte(unsigned char lead, unsigned char trail) {
  if (lead == 0x85 && trail == 0xDC) return '\\';
  if ((lead != 0x85 && lead != 0x86) || trail < 0x80 || trail > 0xBF) return -1;
  return (lead == 0x85 ? 0x80 : 0xC0) | (trail & 0x3F);
}

std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms, so they end in the 0 below, as stray
  // continuation bytes do.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;   // overlong
    if (c == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (at + n > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
  return n;
}

namespace {

// Carried bytes shown to a person: the UTF-8 characters they form, '?' for each byte of none.
void AppendShownUtf8(std::string& out, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = Utf8CharLength(bytes, i);
    if (n == 0) {
      out.push_back('?');
      ++i;
    } else {
      out.append(bytes, i, n);
      i += n;
    }
  }
}

// iconv descriptors are not thread-safe; one converter per direction guarded by a lock.
struct Converter {
  iconv_t cd = reinterpret_cast<iconv_t>(-1);
  std::mutex lock;
  Converter(const char* to, const char* from) { cd = iconv_open(to, from); }
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  // Converts; on an unconvertible sequence writes '?' and skips `skip` input bytes (or one
  // character's worth). Returns false when anything had to be replaced. With showCarried, carried
  // bytes in CP932 input are written as the UTF-8 they form.
  bool Run(std::string_view in, std::string& out, bool fromCp932, bool showCarried = false) {
    // Held for the whole call because the descriptor keeps conversion state between iconv calls.
    std::lock_guard<std::mutex> g(lock);
    out.clear();
    // Without a converter the input passes through unchanged, and the false makes the strict
    // functions fail.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      out.assign(in);
      return false;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool clean = true;
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buf[1024];
    while (inLeft > 0) {
      char* outPtr = buf;
      size_t outLeft = sizeof(buf);
      // iconv moves inPtr and inLeft past what it converted, so after an error they stand at the
      // refused sequence.
      size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buf, outPtr - buf);
      if (r == static_cast<size_t>(-1)) {
        // Only the buffer was full; its content is already in out, so the loop goes on with an
        // empty one.
        if (errno == E2BIG) continue;
        clean = false;
        if (showCarried && inLeft >= 2 && CarriedByte(static_cast<unsigned char>(inPtr[0]),
                                                      static_cast<unsigned char>(inPtr[1])) >= 0) {
          // The run is gathered first because a character spans several pairs: 0x86 0xA2, 0x85
          // 0x82, 0x85 0xAC carry 0xE2 0x82 0xAC, the euro sign.
          std::string bytes;
          int b;
          while (inLeft >= 2 && (b = CarriedByte(static_cast<unsigned char>(inPtr[0]),
                                                 static_cast<unsigned char>(inPtr[1]))) >= 0) {
            bytes.push_back(static_cast<char>(b));
            inPtr += 2;
            inLeft -= 2;
          }
          AppendShownUtf8(out, bytes);
          iconv(cd, nullptr, nullptr, nullptr, nullptr);
          continue;
        }
        out.push_back('?');
        size_t skip = 1;
        if (fromCp932) {
          if (inLeft >= 2 && IsCp932Lead(static_cast<unsigned char>(*inPtr))) skip = 2;
        } else {
          unsigned char c = static_cast<unsigned char>(*inPtr);
          skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
          // For a character cut off at the end, the unsigned inLeft would otherwise wrap and the
          // loop run past the input.
          if (skip > inLeft) skip = inLeft;
        }
        inPtr += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return clean;
  }
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  ToUtf8().Run(cp932, out, true, true);
  return out;
}

bool Cp932ToUtf8Strict(std::string_view cp932, std::string& out) { return ToUtf8().Run(cp932, out, true); }

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  FromUtf8().Run(utf8, out, false);
  return out;
}

bool Utf8ToCp932Strict(std::string_view utf8, std::string& out) { return FromUtf8().Run(utf8, out, false); }

char32_t Cp932CharToCodePoint(std::string_view ch) {
  std::string u;
  if (!Cp932ToUtf8Strict(ch, u) || u.empty()) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(u.data());
  if (p[0] < 0x80) return p[0];
  if ((p[0] & 0xE0) == 0xC0 && u.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  // For 0x82 0xA0 the UTF-8 is 0xE3 0x81 0x82, giving 0x3000 | 0x40 | 0x02 = 0x3042.
  if ((p[0] & 0xF0) == 0xE0 && u.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  if ((p[0] & 0xF8) == 0xF0 && u.size() >= 4)
    return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  return 0;
}

std::string ReadableCp932(std::string_view text) {
  std::string out;
  std::string carried;  // the bytes of a run of carried characters
  // Has to run before an ordinary character is appended and once after the loop, or a carried run
  // would land out of order or be lost.
  auto flush = [&] {
    for (std::size_t i = 0; i < carried.size();) {
      const std::size_t n = Utf8CharLength(carried, i);
      std::string cp932;
      if (n > 0 && Utf8ToCp932Strict(std::string_view(carried).substr(i, n), cp932))
        out += cp932;
      else
        out.push_back('?');
      i += n > 0 ? n : 1;
    }
    carried.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsCp932Lead(c) && i + 1 < text.size() && IsCp932Trail(static_cast<unsigned char>(text[i + 1]))) {
      const int byte = CarriedByte(c, static_cast<unsigned char>(text[i + 1]));
      if (byte >= 0) {
        carried.push_back(static_cast<char>(byte));
      } else {
        flush();
        out.append(text, i, 2);
      }
      i += 2;
      continue;
    }
    flush();
    out.push_back(static_cast<char>(c));
    ++i;
  }
  flush();
  return out;
}

std::size_t Cp932CutLength(std::string_view text, std::size_t maxBytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = 1;
    if (IsCp932Lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
        IsCp932Trail(static_cast<unsigned char>(text[i + 1])))
      n = 2;
    // With maxBytes 3, the text 0x82 0xA0 0x82 0xA2 stops here at i = 2, since its second
    // character would end at 4.
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}

}  // namespace plat
