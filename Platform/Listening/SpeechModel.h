// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A recogniser's model for one language: a folder of acoustic model files
// (mdef, means, variances, transition_matrices, and sendump or
// mixture_weights) and a pronouncing dictionary (a .dict file), both in
// the language's folder `<root>/<code>/`, where `code` names the language
// ("en-us", "fr"). Debian's pocketsphinx-en-us lays out its English model
// that way in the system's model folder.
struct SpeechModel {
    std::string code;
    std::string acousticFolder;
    std::string dictionary;

    // The first complete model for `code` under the roots, in order; none,
    // with `why` naming what was missing where, when there is none.
    static std::optional<SpeechModel> Find(const std::vector<std::string>& roots, const std::string& code,
                                           std::string& why);
    // Where models are looked for: $STORY_STARS_SPEECH_MODELS (folders
    // separated by ':'), then `dataFolder`/speech-models, then the system's
    // pocketsphinx models.
    static std::vector<std::string> DefaultRoots(const std::string& dataFolder);
};

}  // namespace Platform
