// SPDX-License-Identifier: MIT
#include "float_sweep.h"

#include <fenv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "numtext.h"

namespace floatsweep {
namespace {

using formatter = int32_t (*)(char*, size_t, int32_t, float);

// Compares the formatters with glibc over many bit patterns on a pool of threads. run turns the
// conversions into a plan grouped by rounding direction, and workers claim chunks of indices from
// an atomic counter. For each pattern sweep_pattern fills the worker's text slots in plan order,
// checks the formatters against them, and may reuse them for the negative value. The plan is
// shared read-only, slots belong to one worker, and totals and examples meet in state. The
// rounding direction is per thread, so each worker sets and restores its own.
struct style_entry {
  const char* format;
  const char* letter;
  formatter terminated;
  formatter copy;
};

const style_entry& entry(style s) {
  // Indexed by the numeric value of style, so the rows must keep the order of that enum.
  static const style_entry entries[] = {
      {"%.*g", "g", __NCV_float_to_string, __NCV_f_to_str},
      {"%.*e", "e", __NCV_float_to_string_e, __NCV_f_to_str_e},
      {"%.*f", "f", __NCV_float_to_string_f, __NCV_f_to_str_f},
  };
  return entries[int(s)];
}

const char* rounding_name(int mode) {
  switch (mode) {
    case FE_TONEAREST: return "to nearest";
    case FE_UPWARD: return "upward";
    case FE_DOWNWARD: return "downward";
    default: return "toward zero";
  }
}

// Negation turns up into down, while to nearest and toward zero treat both signs alike and come
// back unchanged.
int mirrored(int mode) { return mode == FE_UPWARD ? FE_DOWNWARD : mode == FE_DOWNWARD ? FE_UPWARD : mode; }

// FLT_MAX has 39 digits before the point, so the fixed style at precision 7 needs 47 characters
// plus a sign and a zero byte. A text that outgrows the room ends the run in glibc_text.
constexpr size_t text_room = 160;  // every text the conversions of a sweep can make fits
constexpr uint64_t chunk = 1 << 10;
constexpr int kept_examples = 20;

// Shared between the workers of one run.
struct state {
  // Number of the next unclaimed chunk, not of a pattern.
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> checks{0}, identity_checks{0}, failures{0};
  std::mutex mutex;
  std::vector<std::string> examples;

  void fail(uint32_t bits, const conversion& s, const char* what, const char* got, int32_t got_result, const char* want,
            int32_t want_result) {
    // Each failure is counted, even once the examples are full. Relaxed order is enough because
    // run reads the totals after joining the workers.
    failures.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex);
    if (examples.size() >= kept_examples) return;
    char line[512];
    snprintf(line, sizeof line, "bits 0x%08x %s: %s gave \"%s\" (%d), want \"%s\" (%d)", bits, describe(s).c_str(), what,
             got, got_result, want, want_result);
    examples.push_back(line);
  }
};

enum checked : unsigned { terminated = 1, copy = 2, both = 3 };

// The disciplines `which` of s for the value of `bits` against want (want_length
// bytes), in the current rounding direction. Mismatches are reported.
void check_value(state& st, uint32_t bits, const conversion& s, const char* want, int32_t want_length, unsigned which) {
  float v;
  memcpy(&v, &bits, 4);
  const style_entry& e = entry(s.s);
  char got[text_room];
  if (which & terminated) {
    int32_t r = e.terminated(got, text_room, s.precision, v);
    // The extra byte in the comparison covers the terminating zero.
    if (r != want_length || memcmp(got, want, size_t(want_length) + 1) != 0) {
      // A failing formatter may have left no zero byte, and the report prints got as a string.
      got[text_room - 1] = '\0';
      st.fail(bits, s, "terminated", got, r, want, want_length);
    }
  }
  if (which & copy) {
    // Clears the terminated call's text, so stale bytes cannot pass for output. It also makes the
    // byte after the text zero whether or not the copy function writes one.
    memset(got, 0, text_room);
    int32_t r = e.copy(got, text_room, s.precision, v);
    if (r != want_length || memcmp(got, want, size_t(want_length) + 1) != 0) {
      got[text_room - 1] = '\0';
      st.fail(bits, s, "copy", got, r, want, want_length);
    }
  }
}

int32_t glibc_text(char* out, const conversion& s, uint32_t bits) {
  float v;
  memcpy(&v, &bits, 4);
  int n = snprintf(out, text_room, entry(s.s).format, int(s.precision), double(v));
  if (n < 0 || size_t(n) >= text_room) abort();  // the sweep's conversions never get here
  return n;
}

// One direction's conversions, those whose text comes from glibc first; a derived general
// conversion names the slot of the exponential text it is laid out from.
struct plan_entry {
  conversion s;
  int source;  // -1: glibc's own text
};
struct plan_group {
  int rounding;
  std::vector<plan_entry> entries;
};

std::vector<plan_group> make_plan(const std::vector<conversion>& conversions, bool derive) {
  std::vector<plan_group> plan;
  // Grouping by direction means one fesetround per group and pattern instead of one per
  // conversion.
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    plan_group g{mode, {}};
    std::vector<plan_entry> derived;
    for (const conversion& s : conversions) {
      if (s.rounding != mode) continue;
      int source = -1;
      // A general precision of 0 counts as 1 and a negative one as 6, so P - 1 would not name the
      // matching exponential precision. Those conversions take glibc's text directly.
      if (derive && s.s == style::general && s.precision >= 1) {
        for (size_t j = 0; j < conversions.size(); ++j) {
          const conversion& e = conversions[j];
          if (e.rounding == mode && e.s == style::exponential && e.precision == s.precision - 1) source = int(j);
        }
      }
      (source < 0 ? g.entries : derived).push_back({s, source});
    }
    if (g.entries.empty() && derived.empty()) continue;
    // Sources are first recorded as indices into conversions; turn them into slots of g.
    for (plan_entry& d : derived) {
      for (size_t j = 0; j < g.entries.size(); ++j) {
        const conversion& e = g.entries[j].s;
        const conversion& src = conversions[size_t(d.source)];
        if (e.s == src.s && e.precision == src.precision) d.source = int(j);
      }
      g.entries.push_back(d);
    }
    plan.push_back(g);
  }
  return plan;
}

struct worker {
  const std::vector<plan_group>& plan;
  // One slot per conversion is enough, since each conversion has one direction and so lands in at
  // most one group.
  std::vector<char> texts;  // per slot: "-" and the text of the positive value
  char* slot(size_t i) { return &texts[i * text_room]; }
};

void sweep_pattern(state& st, worker& w, uint32_t bits, bool mirror, bool sample) {
  uint64_t n = 0, identities = 0;
  // Slots are numbered straight through the groups; base is the first slot of the current one.
  size_t base = 0;
  for (const plan_group& g : w.plan) {
    fesetround(g.rounding);
    for (size_t j = 0; j < g.entries.size(); ++j) {
      const plan_entry& p = g.entries[j];
      // The text starts one byte into the slot, which leaves room for a minus sign in front.
      char* want = w.slot(base + j);
      int32_t len;
      if (p.source < 0) {
        len = glibc_text(want + 1, p.s, bits);
      } else {
        len = general_from_exponential(w.slot(base + size_t(p.source)) + 1, p.s.precision, want + 1);
        if (sample) {
          char direct[text_room];
          int32_t dl = glibc_text(direct, p.s, bits);
          if (dl != len || memcmp(direct, want + 1, size_t(len)) != 0)
            st.fail(bits, p.s, "the general text from the exponential one", want + 1, len, direct, dl);
          ++identities;
        }
      }
      // With mirroring the copy discipline is left to the negative value below; without it both
      // are checked here.
      check_value(st, bits, p.s, want + 1, len, mirror ? terminated : both);
      // From here the slot reads as the text of -x: "0.13" for 0.125 rounded upward becomes
      // "-0.13", which is -0.125 rounded downward.
      want[0] = '-';
      ++n;
    }
    base += g.entries.size();
  }
  if (mirror) {
    uint32_t negative = bits | 0x80000000u;
    base = 0;
    for (const plan_group& g : w.plan) {
      fesetround(mirrored(g.rounding));
      for (size_t j = 0; j < g.entries.size(); ++j) {
        conversion m = g.entries[j].s;
        m.rounding = mirrored(m.rounding);
        const char* want = w.slot(base + j);
        int32_t len = int32_t(strlen(want));
        check_value(st, negative, m, want, len, copy);
        if (sample) {
          char direct[text_room];
          int32_t dl = glibc_text(direct, m, negative);
          if (dl != len || memcmp(direct, want, size_t(len)) != 0)
            st.fail(negative, m, "\"-\" and the text of the magnitude", want, len, direct, dl);
          ++identities;
        }
        ++n;
      }
      base += g.entries.size();
    }
  }
  // Counts are gathered locally and added once per pattern, which keeps shared atomics out of the
  // inner loops.
  st.checks.fetch_add(n, std::memory_order_relaxed);
  st.identity_checks.fetch_add(identities, std::memory_order_relaxed);
}

}  // namespace

std::string describe(const conversion& s) {
  return std::string("\"%.") + std::to_string(s.precision) + entry(s.s).letter + "\" " + rounding_name(s.rounding);
}

void add_range(std::vector<conversion>& conversions, style s, int32_t lo, int32_t hi, int rounding) {
  for (int32_t p = lo; p <= hi; ++p) conversions.push_back({s, p, rounding});
}

// Works on the digits alone, without rounding again. With p = 6, "1.25000e+02" has digits 125 and
// X = 2 and gives "125", while "1.00000e-05" falls below -4 and gives "1e-05".
int32_t general_from_exponential(const char* e, int32_t p, char* out) {
  const char* mark = strchr(e, 'e');
  if (!mark) {  // "nan", "inf" and their negatives
    strcpy(out, e);
    return int32_t(strlen(out));
  }
  char* o = out;
  if (*e == '-') *o++ = *e++;
  char digits[text_room];
  int32_t count = 0;
  for (const char* c = e; c < mark; ++c)
    if (*c != '.') digits[count++] = *c;
  int32_t x = atoi(mark + 1);
  while (count > 1 && digits[count - 1] == '0') --count;
  if (x < -4 || x >= p) {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      for (int32_t i = 1; i < count; ++i) *o++ = digits[i];
    }
    // The exponent part is copied as it stands, with its sign and at least two digits.
    strcpy(o, mark);
    return int32_t(strlen(out));
  }
  if (x >= 0) {
    // Puts back zeros that were stripped but stand before the point: "1.00000e+02" leaves the
    // single digit 1 and must give "100".
    for (int32_t i = 0; i <= x; ++i) *o++ = i < count ? digits[i] : '0';
    if (count > x + 1) {
      *o++ = '.';
      for (int32_t i = x + 1; i < count; ++i) *o++ = digits[i];
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    // For X = -2 this writes one zero after the point, so the digits 125 become "0.0125".
    for (int32_t i = 0; i < -x - 1; ++i) *o++ = '0';
    for (int32_t i = 0; i < count; ++i) *o++ = digits[i];
  }
  *o = '\0';
  return int32_t(o - out);
}

outcome run(uint64_t count, const std::function<uint32_t(uint64_t)>& pattern, const std::vector<conversion>& conversions,
            const options& opt) {
  state st;
  const std::vector<plan_group> plan = make_plan(conversions, opt.derive_general);
  // hardware_concurrency may return 0 when the count is unknown, hence at least one thread.
  unsigned threads = opt.threads ? opt.threads : std::max(1u, std::thread::hardware_concurrency());
  // Rounded up, so a last partial chunk is still claimed; its end is cut to count.
  uint64_t chunks = (count + chunk - 1) / chunk;
  std::atomic<uint64_t> done_chunks{0};
  auto start = std::chrono::steady_clock::now();
  auto work = [&] {
    worker w{plan, std::vector<char>(conversions.size() * text_room, '\0')};
    int saved = fegetround();
    for (;;) {
      uint64_t c = st.next.fetch_add(1);
      if (c >= chunks) break;
      uint64_t end = std::min(count, (c + 1) * chunk);
      for (uint64_t i = c * chunk; i < end; ++i) {
        // pattern is called from several threads at once and must allow that.
        uint32_t bits = pattern(i);
        bool mirror = opt.mirror_negatives && !(bits & 0x80000000u);
        sweep_pattern(st, w, bits, mirror, (i & 63) == 63);
      }
      uint64_t d = done_chunks.fetch_add(1) + 1;
      // Prints when this chunk crosses a 1/32 mark: with 64 chunks, after every second one.
      if (opt.show_progress && d * 32 / chunks != (d - 1) * 32 / chunks) {
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printf("  %3llu/32 of the patterns after %.0f s, %llu failures\n", (unsigned long long)(d * 32 / chunks), s,
               (unsigned long long)st.failures.load());
        fflush(stdout);
      }
    }
    fesetround(saved);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  // The joins come before the results are read, so the examples need no lock.
  for (auto& t : pool) t.join();
  outcome o;
  o.patterns = count;
  o.checks = st.checks;
  o.identity_checks = st.identity_checks;
  o.failures = st.failures;
  o.examples = st.examples;
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.threads = threads;
  return o;
}

}  // namespace floatsweep
