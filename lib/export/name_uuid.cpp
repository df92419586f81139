/*
 * Hashes bytes with SHA-1 and turns the digest into UUID text. Input collects in a 64-byte buffer,
 * and whole blocks go either to the processor's SHA instructions or to the portable rounds; both
 * paths update the same five words, so they can be mixed within one hash. The UUID object feeds
 * the namespace in when it is built, which puts it ahead of the name bytes added later. Closing
 * the hash pads it through the same input path and so changes its state: one object gives one
 * result.
 */
#include "export/name_uuid.h"

#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TABULIX_SHA_INSTRUCTIONS 1
#endif

namespace tabulix {

namespace {

// The UUID's bytes in the order its text shows them. They go into each hash, so changing one
// changes every UUID produced.
constexpr std::array<std::uint8_t, 16> suite_namespace = {0x42, 0xad, 0xff, 0x6d, 0x27, 0xd1, 0x4b, 0xf3,
                                                          0xb4, 0xa5, 0x52, 0x91, 0x02, 0x2d, 0x8e, 0xff};

// n must lie between 1 and 31, since a shift by 32 is undefined; the callers use 1, 5 and 30.
std::uint32_t rotated(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

sha1::sha1(bool processor_instructions)
    : h_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u},
      processor_instructions_(processor_instructions)
{
}

namespace {

// One step of a round: the five words turn by one place, which the caller
// does by naming them in turned order (five steps bring them back).
template <int round>
inline void step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d, std::uint32_t& e,
                 std::uint32_t word)
{
    std::uint32_t f, k;
    if constexpr (round == 0) {
        // Takes the bit of c where b has a 1 and the bit of d where it has a 0, without needing
        // the complement of b.
        f = d ^ (b & (c ^ d));
        k = 0x5A827999u;
    } else if constexpr (round == 1) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1u;
    } else if constexpr (round == 2) {
        // The majority of the three bits.
        f = (b & c) | (d & (b | c));
        k = 0x8F1BBCDCu;
    } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6u;
    }
    // Only e and b change: e now holds the new first word, which is why the next call names it as
    // a.
    e += rotated(a, 5) + f + k + word;
    b = rotated(b, 30);
}

// w points to the twenty words of this round, not to the start of the schedule.
template <int round>
inline void twenty_steps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d, std::uint32_t& e,
                         const std::uint32_t* w)
{
    for (int i = 0; i < 20; i += 5) {
        step<round>(a, b, c, d, e, w[i]);
        step<round>(e, a, b, c, d, w[i + 1]);
        step<round>(d, e, a, b, c, w[i + 2]);
        step<round>(c, d, e, a, b, w[i + 3]);
        step<round>(b, c, d, e, a, w[i + 4]);
    }
}

}  // namespace

#if TABULIX_SHA_INSTRUCTIONS

namespace {

// Whether the processor has the SHA extensions (and SSSE3, SSE4.1 beside them).
bool has_sha_instructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 1 reports SSSE3 in bit 9 and SSE4.1 in bit 19 of ECX; leaf 7 reports SHA in bit 29 of
    // EBX. A leaf the processor lacks counts as no.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 9)) || !(c & (1u << 19)))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29));
}

// Asked once at program start. A hash run earlier, from another static initializer, reads false
// and takes the portable path, with the same digest.
const bool sha_instructions = has_sha_instructions();

// Four steps of the round of group g (0-19) on the message words of the
// group in msg[g % 4], preparing the words of the groups to come.
template <int g>
__attribute__((target("sha,ssse3,sse4.1"))) inline void four_steps(__m128i& abcd, __m128i (&e)[2], __m128i (&msg)[4],
                                                                   const std::uint8_t* data)
{
    constexpr int now = g % 4;
    if constexpr (g < 4) {
        // Reverses all 16 bytes: the words become big-endian and the first one lands in the
        // highest lane, where the SHA instructions expect it.
        const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
        msg[now] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), mask);
    }
    if constexpr (g == 0)
        e[0] = _mm_add_epi32(e[0], msg[0]);
    else
        e[g % 2] = _mm_sha1nexte_epu32(e[g % 2], msg[now]);
    // Saved before the four steps change it: its highest lane, rotated by 30, is the e of the next
    // group.
    e[(g + 1) % 2] = abcd;
    // Each later group's words take three preparations in order: msg1, xor, msg2. Group 4, kept in
    // msg[0], gets them in groups 1, 2 and 3; the bounds stop after group 19 is ready.
    if constexpr (g >= 3 && g <= 18)
        msg[(g + 1) % 4] = _mm_sha1msg2_epu32(msg[(g + 1) % 4], msg[now]);
    abcd = _mm_sha1rnds4_epu32(abcd, e[g % 2], g / 5);
    if constexpr (g >= 1 && g <= 16)
        msg[(g + 3) % 4] = _mm_sha1msg1_epu32(msg[(g + 3) % 4], msg[now]);
    if constexpr (g >= 2 && g <= 17)
        msg[(g + 2) % 4] = _mm_xor_si128(msg[(g + 2) % 4], msg[now]);
}

template <int... g>
__attribute__((target("sha,ssse3,sse4.1"))) inline void all_steps(__m128i& abcd, __m128i (&e)[2], __m128i (&msg)[4],
                                                                  const std::uint8_t* data,
                                                                  std::integer_sequence<int, g...>)
{
    (four_steps<g>(abcd, e, msg, data), ...);
}

__attribute__((target("sha,ssse3,sse4.1"))) void blocks_with_sha_instructions(std::array<std::uint32_t, 5>& h,
                                                                              const std::uint8_t* data,
                                                                              std::size_t count)
{
    // Reverses the lanes so that h[0] is highest; the same shuffle turns them back before the
    // store.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h.data())), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(h[4]), 0, 0, 0);
    for (; count > 0; --count, data += 64) {
        const __m128i abcd_before = abcd, e_before = e0;
        __m128i e[2] = {e0, e0};
        __m128i msg[4];
        all_steps(abcd, e, msg, data, std::make_integer_sequence<int, 20>{});
        // Group 19 left the state before its four steps in e[0]; this rotates its first word and
        // adds the old e.
        e0 = _mm_sha1nexte_epu32(e[0], e_before);
        abcd = _mm_add_epi32(abcd, abcd_before);
    }
    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h.data()), abcd);
    h[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

}  // namespace

#endif

void sha1::blocks(const std::uint8_t* data, std::size_t count)
{
#if TABULIX_SHA_INSTRUCTIONS
    if (sha_instructions && processor_instructions_) {
        blocks_with_sha_instructions(h_, data, count);
        return;
    }
#endif
    for (; count > 0; --count, data += 64)
        block(data);
}

void sha1::block(const std::uint8_t* data)
{
    std::uint32_t w[80];
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would
    // overflow when shifted by 24.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
               std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotated(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    twenty_steps<0>(a, b, c, d, e, w);
    twenty_steps<1>(a, b, c, d, e, w + 20);
    twenty_steps<2>(a, b, c, d, e, w + 40);
    twenty_steps<3>(a, b, c, d, e, w + 60);
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
}

void sha1::add(std::string_view bytes)
{
    length_ += bytes.size();
    auto data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    // Between calls the buffer holds 0 to 63 bytes. With 16 buffered, adding 130 uses 48 to
    // complete a block, hashes 64 directly from the input and keeps 18.
    if (buffered_ > 0) {
        while (left > 0 && buffered_ < 64) {
            buffer_[buffered_++] = *data++;
            --left;
        }
        if (buffered_ < 64)
            return;
        blocks(buffer_.data(), 1);
        buffered_ = 0;
    }
    if (left >= 64) {
        blocks(data, left / 64);
        data += left / 64 * 64;
        left %= 64;
    }
    while (left > 0) {
        buffer_[buffered_++] = *data++;
        --left;
    }
}

std::array<std::uint8_t, 20> sha1::digest()
{
    // Taken before padding, because add counts the padding bytes too.
    const std::uint64_t bits = length_ * 8;
    const char one = '\x80';
    add(std::string_view(&one, 1));
    const char zero = 0;
    // Leaves exactly 8 bytes for the length. With 60 bytes buffered, the 0x80 makes 61, three
    // zeros finish that block and 56 more follow in the next. Adding the length then completes a
    // block, so h_ is final.
    while (buffered_ != 56)
        add(std::string_view(&zero, 1));
    char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<char>(bits >> (56 - 8 * i));
    add(std::string_view(length, 8));
    std::array<std::uint8_t, 20> out{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<std::uint8_t>(h_[i] >> (24 - 8 * j));
    return out;
}

name_uuid::name_uuid()
{
    hash_.add(std::string_view(reinterpret_cast<const char*>(suite_namespace.data()), suite_namespace.size()));
}

std::string name_uuid::text()
{
    std::array<std::uint8_t, 20> d = hash_.digest();
    d[6] = static_cast<std::uint8_t>((d[6] & 0x0F) | 0x50);  // version 5
    d[8] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // Only the first 16 of the 20 digest bytes are used.
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[d[i] >> 4];
        out += hex[d[i] & 0x0F];
    }
    return out;
}

}  // namespace tabulix
