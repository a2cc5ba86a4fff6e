/*
 * Turns a generator into binary fields and back by way of the standard library's text form:
 * writing splits that text into numbers, reading joins the numbers into text again and parses it.
 * Both directions must keep the same order, words first and place last.
 */
#include "GeneratorState.h"

#include <array>
#include <sstream>

namespace {

constexpr std::size_t stateWords = Mt19937::state_size;

// The standard library hands a generator's state out only as text: the words,
// then (in this library) the place of the next one. Both are kept.
struct GeneratorWords {
    std::array<std::uint32_t, stateWords> words{};
    std::uint32_t place = 0;
};

GeneratorWords wordsOf(const Mt19937& generator)
{
    std::ostringstream text;
    text << generator;
    std::istringstream fields(text.str());
    GeneratorWords state;
    for (std::uint32_t& word : state.words)
        fields >> word;
    fields >> state.place;
    return state;
}

} // namespace

void writeGenerator(StateWriter& out, const Mt19937& generator)
{
    const GeneratorWords state = wordsOf(generator);
    for (std::uint32_t word : state.words)
        out.u32(word);
    // The place is at most 624, so 16 bits hold it.
    out.u16(static_cast<std::uint16_t>(state.place));
}

bool readGenerator(StateReader& in, Mt19937& generator)
{
    GeneratorWords state;
    for (std::uint32_t& word : state.words)
        in.u32(word);
    std::uint16_t place = 0;
    if (!in.u16(place))
        return false;
    // 624 itself passes, meaning every word is used and the next draw makes a fresh block; 625
    // fails.
    if (place > stateWords)
        return in.fail("a generator's place is " + std::to_string(place) + ", beyond its " +
                       std::to_string(stateWords) + " words");
    std::ostringstream text;
    for (std::uint32_t word : state.words)
        text << word << ' ';
    text << place;
    std::istringstream fields(text.str());
    // Parsing into a local keeps the caller's generator unchanged if the parse fails.
    Mt19937 loaded;
    fields >> loaded;
    if (!fields && !fields.eof())
        return in.fail("a generator's state could not be taken in");
    generator = loaded;
    return true;
}
