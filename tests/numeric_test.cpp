// Conversions round to the nearest integer, halves to even, and fail with
// an overflow outside the target's range.
#include "scene/numeric.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace velmora {
namespace {

// Expected is 32 bits wide, so a wrong result prints as a plain number and the table itself cannot
// narrow a value.
struct Case {
  double value;
  std::int32_t expected;
};

TEST(NumericTest, Int16RoundsHalvesToEven) {
  // The last two values lie at the edges: 32767.4 rounds down into range, and -32768.5 is a tie
  // whose even neighbour is -32768, so it still fits.
  const Case cases[] = {{0.5, 0},         {1.5, 2},         {2.5, 2},
                        {-0.5, 0},        {-1.5, -2},       {-2.5, -2},
                        {7342.5, 7342},   {7357.5, 7358},   {1901.94, 1902},
                        {-1944.4, -1944}, {32767.4, 32767}, {-32768.5, -32768}};
  for (const Case& c : cases)
    EXPECT_EQ(toInt16(c.value), c.expected) << "value " << c.value;
}

TEST(NumericTest, Int16OverflowsOutsideItsRange) {
  // The range is checked on the rounded value: 32767.5 is a tie that goes to the even 32768, one
  // too many, and -32768.6 rounds to -32769.
  for (double value : {32767.5, 32768.0, -32768.6, -32769.0, 1e300})
    EXPECT_THROW(toInt16(value), RuntimeError) << "value " << value;
}

TEST(NumericTest, Int32RoundsHalvesToEvenAndOverflows) {
  EXPECT_EQ(toInt32(32767.5), 32768);
  EXPECT_EQ(toInt32(9434.976), 9435);
  EXPECT_EQ(toInt32(-6.5), -6);
  // A double holds these fractions exactly enough to matter: .4 rounds down to the largest value,
  // while .5 ties to the even 2147483648 and overflows.
  EXPECT_EQ(toInt32(2147483647.4), 2147483647);
  EXPECT_THROW(toInt32(2147483647.5), RuntimeError);
  EXPECT_THROW(toInt32(-2147483649.0), RuntimeError);
}

TEST(NumericTest, NotANumberIsAnOverflow) {
  // NaN compares false with both bounds, so a range test that only looks for values too small or
  // too large would let it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(toInt16(nan), RuntimeError);
  EXPECT_THROW(toInt32(nan), RuntimeError);
}

TEST(NumericTest, SingleRoundsToNearest) {
  // A 1024 x 768 screen: 11520 / 9570 stored as single.
  EXPECT_EQ(static_cast<double>(toSingle(11520.0 / 9570.0)), 1.2037616968154907);
  EXPECT_EQ(static_cast<double>(toSingle(16200.0 / 9570.0)), 1.6927899122238159);
}

TEST(NumericTest, TextToInt16ReadsDecimalNumbers) {
  struct TextCase {
    const char* text;
    std::optional<std::int16_t> expected;
  };
  // Text that is no number or does not fit gives nullopt, not an exception. "25e-1" is 2.5 and so
  // gives 2. The last literal is split because \xa0 followed directly by 1 would be read as one
  // escape.
  const TextCase cases[] = {
      {"1", 1},          {" 1", 1},        {"1 ", 1},           {"\t+1\t", 1},
      {"01", 1},         {"1.0", 1},       {"1.", 1},           {".5", 0},
      {"1.5", 2},        {"2.5", 2},       {"-2.5", -2},        {"-0", 0},
      {"1e2", 100},      {"1E+2", 100},    {"25e-1", 2},        {"32767", 32767},
      {"-32768", -32768}, {"32767.5", std::nullopt}, {"-32768.6", std::nullopt},
      {"1e300", std::nullopt}, {"", std::nullopt},  {" ", std::nullopt},
      {"+", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"e1", std::nullopt},
      {"1e", std::nullopt}, {"1e+", std::nullopt}, {"+-1", std::nullopt}, {"1 1", std::nullopt},
      {"1,5", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"0x10", std::nullopt}, {"1a", std::nullopt}, {"\xc2\xa0" "1", std::nullopt},
  };
  for (const TextCase& c : cases) EXPECT_EQ(textToInt16(c.text), c.expected) << "text [" << c.text << "]";
}

}  // namespace
}  // namespace velmora
