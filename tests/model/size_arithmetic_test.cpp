// Size products and sums that saturate instead of wrapping, and the 64-by-64-bit
// product behind the name index's hash, with and without 128-bit integers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>

#include "model/machine.h"
#include "model/size_arithmetic.h"

namespace {

using zelbar_model::foldedProduct;
using zelbar_model::foldedProductPortable;
using zelbar_model::sizePlus;
using zelbar_model::sizeTimes;

struct SizeCase {
  size_t a, b, expect;
};

// The edges hold on any width of size_t: SIZE_MAX / 40 records of 40 bytes fit, one
// more does not (on a 32-bit target that is some 107 million triangles).
TEST(SizeArithmetic, ProductsAndSumsSaturateAtSizeMax) {
  const size_t fortyFit = SIZE_MAX / 40;
  const SizeCase products[] = {
      {0, SIZE_MAX, 0},
      {3, 5, 15},
      {SIZE_MAX, 1, SIZE_MAX},
      {fortyFit, 40, fortyFit * 40},
      {fortyFit + 1, 40, SIZE_MAX},
      {SIZE_MAX / 2 + 1, 2, SIZE_MAX},
      {SIZE_MAX, SIZE_MAX, SIZE_MAX},
  };
  for (const SizeCase& c : products) {
    EXPECT_EQ(sizeTimes(c.a, c.b), c.expect) << c.a << " * " << c.b;
    EXPECT_EQ(sizeTimes(c.b, c.a), c.expect) << c.b << " * " << c.a;
  }
  EXPECT_LT(fortyFit * 40, SIZE_MAX);  // so the case above does tell the two apart
  const SizeCase sums[] = {
      {1, 2, 3}, {SIZE_MAX - 1, 1, SIZE_MAX}, {SIZE_MAX, 1, SIZE_MAX}, {SIZE_MAX, SIZE_MAX, SIZE_MAX}};
  for (const SizeCase& c : sums) EXPECT_EQ(sizePlus(c.a, c.b), c.expect) << c.a << " + " << c.b;
}

// Products worked out by hand: (low half) ^ (high half) of the 128-bit product.
TEST(FoldedProduct, PortableProductMatchesHandWorkedCases) {
  const uint64_t all = ~uint64_t{0};
  struct Case {
    uint64_t a, b, expect;
  } cases[] = {
      {0x123456789ABCDEF0ull, 1, 0x123456789ABCDEF0ull},  // no high half
      {uint64_t{1} << 32, uint64_t{1} << 32, 1},           // 2^64: low 0, high 1
      {uint64_t{1} << 63, 2, 1},                           // 2^64 again
      {all, all, all},                                     // low 1, high 2^64 - 2
      {all, 2, 1 ^ (all - 1)},                             // low 2^64 - 2, high 1
      {0xFFFFFFFFull, 0xFFFFFFFFull, 0xFFFFFFFE00000001ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foldedProductPortable(c.a, c.b), c.expect) << std::hex << c.a << " * " << c.b;
    EXPECT_EQ(foldedProduct(c.a, c.b), c.expect) << std::hex << c.a << " * " << c.b;
  }
}

// Where the target has 128-bit integers, the portable product agrees with them on a
// spread of operands (the constants the hash multiplies by among them).
TEST(FoldedProduct, PortableProductAgreesWithTheNativeOne) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 10000; ++i) {
    uint64_t a = random(), b = i % 2 ? 0xA0761D6478BD642Full : random();
    if (i % 3 == 0) a >>= random() % 64;
    ASSERT_EQ(foldedProductPortable(a, b), foldedProduct(a, b)) << std::hex << a << " * " << b;
  }
}

}  // namespace
