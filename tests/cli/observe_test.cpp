// SPDX-License-Identifier: MIT
// The tool's byte view: which bytes a call wrote, and how they are shown. A fault here
// would make numtext misreport the library, so the fakes below write what a faulty
// formatter might.
#include "observe.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "io.h"

namespace {

std::string shown(const cli::observation& ob) {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  {
    auto o = std::make_unique<cli::output>(stream);
    cli::put_observed(*o, ob);
    o->flush();
  }
  fclose(stream);
  std::string s(text, size);
  free(text);
  return s;
}

TEST(Observe, ByteWrittenWithASentinelValueIsStillWritten) {
  for (unsigned char sentinel : cli::sentinels) {
    cli::observation ob = cli::observe(4, [&](char* b, size_t) {
      b[0] = static_cast<char>(sentinel);
      b[2] = 'x';
      return 7;
    });
    EXPECT_EQ(ob.result, 7);
    EXPECT_TRUE(ob.written[0]);
    EXPECT_FALSE(ob.written[1]);
    EXPECT_TRUE(ob.written[2]);
    EXPECT_FALSE(ob.written[3]);
    EXPECT_EQ(static_cast<unsigned char>(ob.bytes[0]), sentinel);
    EXPECT_EQ(ob.overrun, 0u);
  }
}

TEST(Observe, WritesPastTheCapacityAreCounted) {
  cli::observation ob = cli::observe(3, [](char* b, size_t n) {
    memset(b, 'a', n + 2);  // two bytes too many
    return 3;
  });
  EXPECT_EQ(ob.overrun, 2u);
  EXPECT_EQ(shown(ob), "\"aaa\"");
}

TEST(Observe, CapacityZeroTouchesNothing) {
  cli::observation ob = cli::observe(0, [](char*, size_t) { return 5; });
  EXPECT_EQ(ob.overrun, 0u);
  EXPECT_EQ(shown(ob), "(nothing written)");
}

TEST(Observe, SegmentsOfWrittenAndUntouchedBytes) {
  cli::observation ob = cli::observe(8, [](char* b, size_t) {
    memcpy(b, "-1", 2);
    b[2] = '\0';
    b[5] = '0';
    return 2;
  });
  EXPECT_EQ(shown(ob), "\"-1\\0\" (2 untouched) \"0\" (2 untouched)");
}

TEST(Observe, DefinedRunIsTheTextAndItsZeroByteWithinTheCapacity) {
  EXPECT_EQ(cli::defined_run(0, 5), 0u);
  EXPECT_EQ(cli::defined_run(3, 5), 3u);
  EXPECT_EQ(cli::defined_run(6, 5), 6u);
  EXPECT_EQ(cli::defined_run(9, 5), 6u);
  EXPECT_EQ(cli::defined_run(9, -1), 0u);
}

TEST(Escape, SplitsTheLiteralWhereCWouldExtendAnEscape) {
  struct {
    std::string bytes;
    const char* want;
  } cases[] = {
      {std::string("12\0"
                   "34",
                   5),
       "\"12\\0\" \"34\""},                   // \0 then a digit: split
      {std::string("a\0b", 3), "\"a\\0b\""},  // \0 then a letter: no split
      {"\x01"
       "f",
       "\"\\x01\" \"f\""},  // \xHH then a hex digit: split
      {"\x01g", "\"\\x01g\""},
      {"q\"\\\n\t\x7f\xff", "\"q\\\"\\\\\\n\\t\\x7f\\xff\""},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::escaped(c.bytes.data(), c.bytes.size()), c.want);
}

}  // namespace
