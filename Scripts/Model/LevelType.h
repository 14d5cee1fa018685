// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The kind of a level, as the chapters file numbers it ("type"). What each
// kind is (its name, how it is read, scored and labelled) is its row of
// LevelKinds.
enum class LevelType : std::int32_t {
    ImageSelection = 0,
    TextSelection = 1,
    Questions = 2,
    // The first steps: hear a sound, syllable or word and touch it.
    ListenAndChoose = 3,
    // Touch the picture whose word starts like, or rhymes with, a key word.
    SoundAndRhyme = 4,
    // Touch a word's letters or syllables in order into its slots.
    BuildWord = 5,
    // Touch a short sentence's words in order into its slots.
    WordOrder = 6,
};

// The kind's name from its row ("ImageSelection"), or its number in decimal
// for a number no kind has.
std::string LevelTypeName(LevelType type);
