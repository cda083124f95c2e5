// Graphics text of complete rendering: the text decoding, exposed so that it can be
// checked alone, and the handlers of the four text record types.
#pragma once

#include <cstdint>

#include "wpg/complete/complete.h"

// The characters of n text bytes, control characters left out: UTF-8 when the bytes are
// valid UTF-8 with at least one multi-byte sequence, else code page 437. Returns how many
// were written to codes (at most n).
uint32_t DecodeText(const uint8_t* text, uint32_t n, uint32_t* codes);

void CompleteText(CompletePass& cp);       // 12
void CompleteTextStyle(CompletePass& cp);  // 13
void CompleteFittedText(CompletePass& cp);  // 24
void CompleteFixedText(CompletePass& cp);   // 26
