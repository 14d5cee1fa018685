// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

#include <string>

namespace Platform {

// Binds the text label on its object to a localisation term: the label
// shows the term's text in the current language, and shows it again in the
// new language whenever the language changes while the object is live.
class LocalizedText : public Behaviour {
public:
    static void Describe(FieldList<LocalizedText>& fields);

    const std::string& Term() const { return term; }
    void SetTerm(std::string key);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Translate();

    std::string term;
    int listener = 0;
};

}  // namespace Platform
