#pragma once

// The libraries under the kit (libpng, the MP3 decoder) write their own complaints to
// stderr while they decode a file; the kit says what matters in one line of its own.
// While a file is decoded, stderr goes nowhere.

// Sends stderr nowhere until LetLibraryMessagesThrough; what to give it back
// (-1 when stderr was left as it was).
int HoldBackLibraryMessages();

// Gives stderr back as it was before HoldBackLibraryMessages.
void LetLibraryMessagesThrough(int held);
