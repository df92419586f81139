#include "export/name_uuid.h"

namespace tabulix {

namespace {

constexpr std::array<std::uint8_t, 16> suite_namespace = {0x42, 0xad, 0xff, 0x6d, 0x27, 0xd1, 0x4b, 0xf3,
                                                          0xb4, 0xa5, 0x52, 0x91, 0x02, 0x2d, 0x8e, 0xff};

std::uint32_t rotated(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

sha1::sha1() : h_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

void sha1::block(const std::uint8_t* data)
{
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
               std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotated(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t t = rotated(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotated(b, 30);
        b = a;
        a = t;
    }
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
    if (buffered_ > 0) {
        while (left > 0 && buffered_ < 64) {
            buffer_[buffered_++] = *data++;
            --left;
        }
        if (buffered_ < 64)
            return;
        block(buffer_.data());
        buffered_ = 0;
    }
    for (; left >= 64; left -= 64, data += 64)
        block(data);
    while (left > 0) {
        buffer_[buffered_++] = *data++;
        --left;
    }
}

std::array<std::uint8_t, 20> sha1::digest()
{
    const std::uint64_t bits = length_ * 8;
    const char one = '\x80';
    add(std::string_view(&one, 1));
    const char zero = 0;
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
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[d[i] >> 4];
        out += hex[d[i] & 0x0F];
    }
    return out;
}

}  // namespace tabulix
