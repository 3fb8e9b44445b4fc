#include "float_sweep.h"

#include <fenv.h>
#include <stdio.h>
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

struct style_entry {
  const char* format;
  const char* letter;
  formatter terminated;
  formatter copy;
};

const style_entry& entry(style s) {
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

int mirrored(int mode) { return mode == FE_UPWARD ? FE_DOWNWARD : mode == FE_DOWNWARD ? FE_UPWARD : mode; }

constexpr size_t text_room = 160;  // every text the specs of a sweep can make fits
constexpr uint64_t chunk = 1 << 10;
constexpr int kept_examples = 20;

// Shared between the workers of one run.
struct state {
  std::atomic<uint64_t> next{0};
  std::atomic<uint64_t> checks{0}, identity_checks{0}, failures{0};
  std::mutex mutex;
  std::vector<std::string> examples;

  void fail(uint32_t bits, const spec& s, const char* what, const char* got, int32_t got_result, const char* want,
            int32_t want_result) {
    failures.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex);
    if (examples.size() >= kept_examples) return;
    char line[512];
    snprintf(line, sizeof line, "bits 0x%08x %s: %s gave \"%s\" (%d), want \"%s\" (%d)", bits, describe(s).c_str(), what,
             got, got_result, want, want_result);
    examples.push_back(line);
  }
};

// Both disciplines of s for the value of `bits` against want (want_length bytes), in
// the current rounding direction. Returns false on a mismatch, which it reports.
bool check_value(state& st, uint32_t bits, const spec& s, const char* want, int32_t want_length) {
  float v;
  memcpy(&v, &bits, 4);
  const style_entry& e = entry(s.s);
  char got[text_room];
  int32_t r = e.terminated(got, text_room, s.precision, v);
  bool ok = true;
  if (r != want_length || memcmp(got, want, size_t(want_length) + 1) != 0) {
    got[text_room - 1] = '\0';
    st.fail(bits, s, "terminated", got, r, want, want_length);
    ok = false;
  }
  memset(got, 0, text_room);
  r = e.copy(got, text_room, s.precision, v);
  if (r != want_length || memcmp(got, want, size_t(want_length) + 1) != 0) {
    got[text_room - 1] = '\0';
    st.fail(bits, s, "copy", got, r, want, want_length);
    ok = false;
  }
  return ok;
}

int32_t glibc_text(char* out, const spec& s, uint32_t bits) {
  float v;
  memcpy(&v, &bits, 4);
  int n = snprintf(out, text_room, entry(s.s).format, int(s.precision), double(v));
  if (n < 0 || size_t(n) >= text_room) abort();  // the sweep's specs never get here
  return n;
}

struct worker_data {
  std::vector<std::vector<spec>> by_rounding;  // specs grouped by direction
  std::vector<char> texts;                      // the oracle's text per spec of a pattern
};

void sweep_pattern(state& st, worker_data& w, uint32_t bits, bool mirror, bool check_identity) {
  size_t slot = 0;
  uint64_t n = 0, identities = 0;
  for (const auto& group : w.by_rounding) {
    fesetround(group.front().rounding);
    for (const spec& s : group) {
      char* want = &w.texts[slot++ * text_room];
      int32_t len = glibc_text(want + 1, s, bits);
      check_value(st, bits, s, want + 1, len);
      ++n;
      want[0] = '-';  // "-" and the text: the negative's expected text when mirrored
    }
  }
  if (mirror) {
    slot = 0;
    uint32_t negative = bits | 0x80000000u;
    for (const auto& group : w.by_rounding) {
      fesetround(mirrored(group.front().rounding));
      for (const spec& s : group) {
        const char* want = &w.texts[slot++ * text_room];
        int32_t len = int32_t(strlen(want));
        spec m = s;
        m.rounding = mirrored(s.rounding);
        check_value(st, negative, m, want, len);
        ++n;
        if (check_identity) {
          char direct[text_room];
          int32_t dl = glibc_text(direct, m, negative);
          if (dl != len || memcmp(direct, want, size_t(len)) != 0)
            st.fail(negative, m, "glibc's own text", direct, dl, want, len);
          ++identities;
        }
      }
    }
  }
  st.checks.fetch_add(n, std::memory_order_relaxed);
  st.identity_checks.fetch_add(identities, std::memory_order_relaxed);
}

}  // namespace

std::string describe(const spec& s) {
  return std::string("\"%.") + std::to_string(s.precision) + entry(s.s).letter + "\" " + rounding_name(s.rounding);
}

void add_range(std::vector<spec>& specs, style s, int32_t lo, int32_t hi, int rounding) {
  for (int32_t p = lo; p <= hi; ++p) specs.push_back({s, p, rounding});
}

outcome run(uint64_t count, const std::function<uint32_t(uint64_t)>& pattern, const std::vector<spec>& specs,
            const options& opt) {
  state st;
  worker_data proto;
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::vector<spec> group;
    for (const spec& s : specs)
      if (s.rounding == mode) group.push_back(s);
    if (!group.empty()) proto.by_rounding.push_back(group);
  }
  proto.texts.assign(specs.size() * text_room, '\0');
  unsigned threads = opt.threads ? opt.threads : std::max(1u, std::thread::hardware_concurrency());
  uint64_t chunks = (count + chunk - 1) / chunk;
  std::atomic<uint64_t> done_chunks{0};
  auto start = std::chrono::steady_clock::now();
  auto work = [&] {
    worker_data w = proto;
    int saved = fegetround();
    for (;;) {
      uint64_t c = st.next.fetch_add(1);
      if (c >= chunks) break;
      uint64_t end = std::min(count, (c + 1) * chunk);
      for (uint64_t i = c * chunk; i < end; ++i) {
        uint32_t bits = pattern(i);
        bool mirror = opt.mirror_negatives && !(bits & 0x80000000u);
        sweep_pattern(st, w, bits, mirror, mirror && (i & 63) == 63);
      }
      uint64_t d = done_chunks.fetch_add(1) + 1;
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
