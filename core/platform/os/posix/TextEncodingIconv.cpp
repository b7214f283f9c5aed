// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 through glibc's iconv.
#include "platform/text/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

#include "platform/text/Utf8Sequence.h"

namespace platform {

namespace {

// CP932, not plain Shift_JIS: glibc's Shift_JIS reads 5C as the yen sign and lacks the
// Windows extensions (～, ①), while CP932 is what Windows itself writes.
constexpr const char* kCp932 = "CP932";
constexpr const char* kUtf8 = "UTF-8";

struct RawConversion {
  bool opened = false;  // false: the system has no converter for the pair
  bool ok = false;
  std::string out;
  std::size_t stop = 0;  // input offset where a failed conversion stopped
  int error = 0;         // EILSEQ (not convertible) or EINVAL (cut off at the end)
};

RawConversion Convert(const char* to, const char* from, std::string_view in) {
  RawConversion result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return result;
  result.opened = true;

  char* inPtr = const_cast<char*>(in.data());  // iconv's signature; the input is not written
  std::size_t inLeft = in.size();
  std::string out(in.size() * 2 + 16, '\0');
  std::size_t used = 0;
  for (;;) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    result.error = errno;
    result.stop = in.size() - inLeft;
    iconv_close(cd);
    return result;
  }
  iconv_close(cd);
  out.resize(used);
  result.ok = true;
  result.out = std::move(out);
  return result;
}

// The first character whose trip to CP932 and back does not give it again. iconv maps a few
// characters to a near neighbour (¥ to 5C, which reads back as \): that is a replacement too.
EncodingResult FirstUnfaithfulCharacter(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = Utf8SequenceLength(utf8, pos);
    std::string_view one = utf8.substr(pos, length);
    RawConversion there = Convert(kCp932, kUtf8, one);
    RawConversion back = there.ok ? Convert(kUtf8, kCp932, there.out) : RawConversion{};
    if (!back.ok || back.out != one) return EncodingFailure(one, pos);
    pos += length;
  }
  return EncodingFailure({}, 0);  // not reached: the caller saw a difference
}

}  // namespace

EncodingResult Utf8ToCp932(std::string_view utf8) {
  if (std::optional<EncodingResult> malformed = MalformedUtf8Failure(utf8)) return *malformed;

  RawConversion there = Convert(kCp932, kUtf8, utf8);
  if (!there.opened) return EncodingFailure({}, 0);
  if (!there.ok) {
    std::size_t length = there.stop < utf8.size() ? Utf8SequenceLength(utf8, there.stop) : 0;
    if (length == 0) length = utf8.size() - there.stop;
    return EncodingFailure(utf8.substr(there.stop, length), there.stop);
  }

  RawConversion back = Convert(kUtf8, kCp932, there.out);
  if (!back.ok || back.out != utf8) return FirstUnfaithfulCharacter(utf8);

  EncodingResult result;
  result.ok = true;
  result.text = std::move(there.out);
  return result;
}

EncodingResult Cp932ToUtf8(std::string_view cp932) {
  RawConversion conversion = Convert(kUtf8, kCp932, cp932);
  if (!conversion.opened) return EncodingFailure({}, 0);
  if (!conversion.ok) {
    std::size_t stop = conversion.stop;
    std::size_t length = 1;
    if (conversion.error == EINVAL) {
      length = cp932.size() - stop;  // a character cut off at the end
    } else if (IsCp932LeadByte(static_cast<unsigned char>(cp932[stop])) &&
               stop + 1 < cp932.size()) {
      length = 2;
    }
    return EncodingFailure(cp932.substr(stop, length), stop);
  }
  EncodingResult result;
  result.ok = true;
  result.text = std::move(conversion.out);
  return result;
}

}  // namespace platform
