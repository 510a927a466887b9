// CRC-32 with the IEEE polynomial (reflected 0xEDB88320, initial and final XOR 0xFFFFFFFF), as
// zlib and PNG chunks compute it and as the preference store's trailer holds it. Input: any
// bytes, `size` of them from `data` (may be 0). Output: the checksum of those bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vel {

uint32_t Crc32(const uint8_t* data, size_t size);

}  // namespace vel
