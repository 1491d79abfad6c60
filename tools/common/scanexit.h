#pragma once

// The scanner's exit codes. The front end and scripts learn the outcome of a scan from them,
// never from the scanner's words.
namespace ScanExit {
constexpr int Done = 0;
constexpr int Failed = 1; // nothing was written
constexpr int Usage = 2;
// The head file was written, but the settings left out every text of the program: by the skip
// lists, or because no text holds a character of MustHaveChars.
constexpr int EveryTextLeftOutBySkipLists = 3;
constexpr int EveryTextLeftOutByRequiredChars = 4;
} // namespace ScanExit
