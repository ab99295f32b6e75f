// What the model library takes from the compiler, the processor and the system, in one
// place, each with the plain C++ it falls back to. No other file of the library tests
// __GNUC__, __SSE2__, __x86_64__ or the byte order, includes an intrinsics header or
// calls a builtin; they test the ZELBAR_ macros below instead.
//
// Building with ZELBAR_PORTABLE defined (the CMake option of that name) takes the
// fallbacks everywhere, as a compiler that is not GCC or clang, a processor without
// SSE2 or a big-endian one would: no vector code, no word-at-a-time reading, no
// builtins. The models read are the same, bit for bit; the sanitizer build's
// model_portable_tests run the library's tests that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && !defined(ZELBAR_PORTABLE)
#define ZELBAR_GNU 1
#endif

// SSE2's 16-byte vectors; with x86-64 also 64-bit moves between them and the general
// registers, and a run-time choice of AVX2.
#if defined(ZELBAR_GNU) && defined(__SSE2__)
#define ZELBAR_SSE2 1
#include <emmintrin.h>
#endif
#if defined(ZELBAR_SSE2) && defined(__x86_64__)
#define ZELBAR_X86_64 1
#include <immintrin.h>
#endif

#if defined(ZELBAR_GNU)
// For the small helpers of hot loops, which the compiler's size limits would otherwise
// leave as calls.
#define ZELBAR_ALWAYS_INLINE inline __attribute__((always_inline))
// For rare cases kept out of a hot loop, so that they do not take its registers.
#define ZELBAR_NEVER_INLINE inline __attribute__((noinline))
// Inlines everything a function calls, for a loop whose helpers are templates.
#define ZELBAR_FLATTEN __attribute__((flatten))
#define ZELBAR_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#define ZELBAR_PRAGMA(text) _Pragma(#text)
// Unrolls the next loop n times.
#define ZELBAR_UNROLL(n) ZELBAR_PRAGMA(GCC unroll n)
#else
#define ZELBAR_ALWAYS_INLINE inline
#define ZELBAR_NEVER_INLINE inline
#define ZELBAR_FLATTEN
#define ZELBAR_UNLIKELY(condition) (condition)
#define ZELBAR_UNROLL(n)
#endif

#if defined(ZELBAR_X86_64)
// A function built for AVX2 (and the bit instructions that come with it), called only
// after cpuHasAvx2().
#define ZELBAR_TARGET_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))
#endif

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zelbar_model {

// True where eight bytes of text may be read as one little-endian word, the first byte
// lowest; the word-at-a-time parsers and scans run only then.
#if defined(ZELBAR_GNU) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordAtATime = true;
#else
constexpr bool kWordAtATime = false;
#endif

// The index of the lowest set bit of a word that is not 0, counted bit by bit: the
// fallback where the compiler has no bit scan.
template <typename Word>
ZELBAR_ALWAYS_INLINE unsigned lowestBitPortable(Word bits) {
  unsigned n = 0;
  while (!(bits & 1)) {
    bits >>= 1;
    ++n;
  }
  return n;
}

// The index of the lowest set bit of a word that is not 0.
ZELBAR_ALWAYS_INLINE unsigned lowestBit(uint32_t bits) {
#if defined(ZELBAR_GNU)
  return static_cast<unsigned>(__builtin_ctz(bits));
#else
  return lowestBitPortable(bits);
#endif
}

ZELBAR_ALWAYS_INLINE unsigned lowestBit64(uint64_t bits) {
#if defined(ZELBAR_GNU)
  return static_cast<unsigned>(__builtin_ctzll(bits));
#else
  return lowestBitPortable(bits);
#endif
}

// The number of set bits. Without a population count instruction (a build for plain
// x86-64) clearing the lowest bit in a loop is cheapest for the few bits counted here.
ZELBAR_ALWAYS_INLINE uint64_t setBits(uint64_t bits) {
  uint64_t n = 0;
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

#if defined(ZELBAR_X86_64)
// setBits in a function built with ZELBAR_TARGET_AVX2: one instruction.
ZELBAR_TARGET_AVX2 ZELBAR_ALWAYS_INLINE uint64_t setBitsAvx2(uint64_t bits) {
  return static_cast<uint64_t>(__builtin_popcountll(bits));
}
#endif

// The 128-bit product of a and b folded to 64 bits (low half ^ high half), for hashing,
// from 32-bit halves: the fallback for targets without a 128-bit integer (32-bit ones).
inline uint64_t foldedProductPortable(uint64_t a, uint64_t b) {
  const uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow, highHigh = aHigh * bHigh;
  // The middle column: three terms below 2^32 each, so it can't overflow 64 bits.
  const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
  const uint64_t low = (middle << 32) | (lowLow & 0xFFFFFFFFu);
  const uint64_t high = highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
  return low ^ high;
}

// The same, one multiply instruction where the compiler has 128-bit integers.
ZELBAR_ALWAYS_INLINE uint64_t foldedProduct(uint64_t a, uint64_t b) {
#if defined(ZELBAR_GNU) && defined(__SIZEOF_INT128__)
  __uint128_t product = static_cast<__uint128_t>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
#else
  return foldedProductPortable(a, b);
#endif
}

// True when this processor runs code built with ZELBAR_TARGET_AVX2.
inline bool cpuHasAvx2() {
#if defined(ZELBAR_X86_64)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

// Asks the system to back [memory, memory + bytes) with huge pages where it can, which
// saves a page fault per 4 KiB of a large array that is written once. Only a hint.
inline void adviseHugePages(void* memory, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  uintptr_t from = (reinterpret_cast<uintptr_t>(memory) + 4095) & ~uintptr_t(4095);
  uintptr_t to = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~uintptr_t(4095);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)memory;
  (void)bytes;
#endif
}

// The line feeds among the 16 bytes at p, one bit each, first byte lowest. Callers use
// it only where ZELBAR_SSE2 is defined and scan byte by byte otherwise.
#if defined(ZELBAR_SSE2)
ZELBAR_ALWAYS_INLINE unsigned lineFeedBits16(const char* p) {
  const __m128i feed = _mm_set1_epi8('\n');
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), feed)));
}
#endif

// The value of up to eight digit values held in the top bytes of v, first digit
// lowest, with zero bytes below them: pairs, then pairs of pairs, then the two
// halves, each step one multiplication.
ZELBAR_ALWAYS_INLINE uint64_t digitsValue(uint64_t v) {
  v = (v * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
  v = ((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
  return v;
}

// digitsValue as a double. With SSE2, three multiply-adds of neighbours (pairs, fours,
// eights) in 16-bit lanes take fewer instructions than the word-wide multiplications
// with their masks.
ZELBAR_ALWAYS_INLINE double digitsAsDouble(uint64_t v) {
#if defined(ZELBAR_X86_64)  // _mm_cvtsi64_si128 needs 64-bit registers
  __m128i lanes = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<int64_t>(v)), _mm_setzero_si128());
  __m128i pairs = _mm_madd_epi16(lanes, _mm_set1_epi32(0x0001000A));  // 10 * first + second
  __m128i fours = _mm_madd_epi16(_mm_packs_epi32(pairs, pairs), _mm_set1_epi32(0x00010064));
  __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
  return _mm_cvtsd_f64(_mm_cvtepi32_pd(eights));
#else
  return static_cast<double>(static_cast<int64_t>(digitsValue(v)));
#endif
}

#if defined(ZELBAR_SSE2)
// digitsValue for up to four numbers at once, each given as digitsValue takes it in a
// 64-bit lane of `front` (two) or `back` (two more); the values come out in the 32-bit
// lanes, `front`'s first.
ZELBAR_ALWAYS_INLINE __m128i digitsValues(__m128i front, __m128i back) {
  __m128i scale = _mm_set1_epi16(2561);
  // Keeps the compiler from trading the one multiplication for four shifts and adds.
  __asm__("" : "+x"(scale));
  // In 16-bit lanes, 2561 * (d0 + 256 * d1) is 256 * (10 * d0 + d1) + d0 modulo 2^16:
  // the pairs of digits. Then the pairs of pairs, below 10^4, which fit 16 bits again,
  // and their pairs.
  const __m128i pairsOfPairs = _mm_set1_epi32(0x00010064);  // 100 * first + second
  const __m128i frontFours = _mm_madd_epi16(_mm_srli_epi16(_mm_mullo_epi16(front, scale), 8), pairsOfPairs);
  const __m128i backFours = _mm_madd_epi16(_mm_srli_epi16(_mm_mullo_epi16(back, scale), 8), pairsOfPairs);
  return _mm_madd_epi16(_mm_packs_epi32(frontFours, backFours), _mm_set1_epi32(0x00012710));  // 10^4 * first + second
}

// The digits among the 32 bytes at p, one bit each, first byte lowest. Adding 0x50
// takes the digits to -128..-119 and nothing else below -118, so adding 118 more with
// saturation leaves the sign bit set on the digits alone.
ZELBAR_ALWAYS_INLINE uint32_t digitBits32(const char* p) {
  const __m128i shift = _mm_set1_epi8(0x50), saturate = _mm_set1_epi8(118);
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_adds_epi8(_mm_add_epi8(low, shift), saturate))) |
         static_cast<uint32_t>(_mm_movemask_epi8(_mm_adds_epi8(_mm_add_epi8(high, shift), saturate))) << 16;
}
#endif

#if defined(ZELBAR_SSE2)
// Byte classes of text, one bit per byte, first byte lowest: line feeds over 32 bytes,
// and line feeds, blanks and digits over 64, 16 (SSE2) or 32 (AVX2) bytes a step. The
// blanks are the space and '\t' to '\r', the line feed among them: isBlank's set, as
// the face word rule (text_scanner.h) needs. Ranges are tested with one signed
// comparison after moving the range to the bottom. rows() makes the constants once,
// before a loop, hidden from the compiler there so that it keeps them instead of
// making them again inside the loop. ones() counts the bits of a mask.
struct Sse2ByteClasses {
  struct Rows {
    __m128i feed, toBlank, blankLimit, space, toDigit, digitLimit;
  };

  static Rows rows() {
    Rows r{_mm_set1_epi8('\n'),     _mm_set1_epi8(static_cast<char>(0x80 - '\t')),
           _mm_set1_epi8(-128 + 5), _mm_set1_epi8(' '),
           _mm_set1_epi8(static_cast<char>(0x80 - '0')), _mm_set1_epi8(-128 + 10)};
    __asm__("" : "+x"(r.feed), "+x"(r.toBlank), "+x"(r.blankLimit), "+x"(r.space), "+x"(r.toDigit),
            "+x"(r.digitLimit));
    return r;
  }

  static unsigned feeds32(const Rows& r, const char* p) {
    __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), r.feed);
    __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), r.feed);
    return static_cast<unsigned>(_mm_movemask_epi8(low)) | static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
  }

  static void classes64(const Rows& r, const char* p, uint64_t* feeds, uint64_t* blanks, uint64_t* digits) {
    uint64_t f = 0, b = 0, d = 0;
    ZELBAR_UNROLL(4)
    for (int i = 0; i < 4; ++i) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      __m128i blank =
          _mm_or_si128(_mm_cmpgt_epi8(r.blankLimit, _mm_add_epi8(x, r.toBlank)), _mm_cmpeq_epi8(x, r.space));
      __m128i digit = _mm_cmpgt_epi8(r.digitLimit, _mm_add_epi8(x, r.toDigit));
      f |= uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, r.feed)))) << (16 * i);
      b |= uint64_t(static_cast<unsigned>(_mm_movemask_epi8(blank))) << (16 * i);
      d |= uint64_t(static_cast<unsigned>(_mm_movemask_epi8(digit))) << (16 * i);
    }
    *feeds = f;
    *blanks = b;
    *digits = d;
  }

  static uint64_t ones(uint64_t m) { return setBits(m); }
};

#endif

#if defined(ZELBAR_X86_64)
struct Avx2ByteClasses {
  struct Rows {
    __m256i feed, toBlank, blankLimit, space, toDigit, digitLimit;
  };

  ZELBAR_TARGET_AVX2 static Rows rows() {
    Rows r{_mm256_set1_epi8('\n'),     _mm256_set1_epi8(static_cast<char>(0x80 - '\t')),
           _mm256_set1_epi8(-128 + 5), _mm256_set1_epi8(' '),
           _mm256_set1_epi8(static_cast<char>(0x80 - '0')), _mm256_set1_epi8(-128 + 10)};
    __asm__("" : "+x"(r.feed), "+x"(r.toBlank), "+x"(r.blankLimit), "+x"(r.space), "+x"(r.toDigit),
            "+x"(r.digitLimit));
    return r;
  }

  ZELBAR_TARGET_AVX2 static uint32_t feeds32(const Rows& r, const char* p) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, r.feed)));
  }

  ZELBAR_TARGET_AVX2 static uint64_t both(__m256i low, __m256i high) {
    return uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(low))) |
           uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
  }

  ZELBAR_TARGET_AVX2 static __m256i blank(const Rows& r, __m256i x) {
    return _mm256_or_si256(_mm256_cmpgt_epi8(r.blankLimit, _mm256_add_epi8(x, r.toBlank)),
                           _mm256_cmpeq_epi8(x, r.space));
  }

  ZELBAR_TARGET_AVX2 static __m256i digit(const Rows& r, __m256i x) {
    return _mm256_cmpgt_epi8(r.digitLimit, _mm256_add_epi8(x, r.toDigit));
  }

  ZELBAR_TARGET_AVX2 static void classes64(const Rows& r, const char* p, uint64_t* feeds, uint64_t* blanks,
                                           uint64_t* digits) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    *feeds = both(_mm256_cmpeq_epi8(low, r.feed), _mm256_cmpeq_epi8(high, r.feed));
    *blanks = both(blank(r, low), blank(r, high));
    *digits = both(digit(r, low), digit(r, high));
  }

  // A population count instruction where the caller is built for one.
  ZELBAR_TARGET_AVX2 static uint64_t ones(uint64_t m) { return setBitsAvx2(m); }
};
#endif

}  // namespace zelbar_model
