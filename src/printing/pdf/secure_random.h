// Bytes from the operating system's secure random source, and GUID texts made from them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qw::pdf {

// Throws std::runtime_error when the source fails; never falls back to a weak generator.
void FillSecureRandom(std::span<uint8_t> bytes);

// A random (version 4) GUID as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper-case, in braces when
// asked.
std::string NewGuidText(bool braces);

}  // namespace qw::pdf
