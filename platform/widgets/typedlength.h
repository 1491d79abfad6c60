#pragma once

class QLineEdit;

// Limits what the user types or pastes into Edit to Limit characters, as a maximum length
// would, without cutting a longer text that the program sets (a path read from a file keeps
// every character, and the user may still shorten it).
void LimitTypedLength(QLineEdit *Edit, int Limit);
