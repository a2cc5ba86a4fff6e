#pragma once

#include "Mt19937.h"
#include "StateReader.h"
#include "StateWriter.h"

// A generator's whole state, so that it draws on after loading exactly the
// numbers it would have drawn: its 624 words and its place among them.
void writeGenerator(StateWriter& out, const Mt19937& generator);
// Fails, leaving the generator as it was, on a place beyond the words.
bool readGenerator(StateReader& in, Mt19937& generator);
