// The error every malformed structure of a Word 97-2003 document ends in.
#pragma once

namespace qw {
class ByteReader;
}  // namespace qw

namespace qw::doc {

// "Invalid Doc file" (an argument exception, as the other readers' format errors).
[[noreturn]] void ThrowInvalidDocFile();
// Ends the read when a number was read past the end of its stream.
void ThrowIfFailed(const ByteReader& reader);

}  // namespace qw::doc
