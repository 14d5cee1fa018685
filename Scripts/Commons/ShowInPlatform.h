#pragma once

#include "Platform/Core/Application.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

// Shows its object only on chosen platforms; desktops other than macOS
// (Linux among them) follow `windows`.
class ShowInPlatform : public Platform::Behaviour {
public:
    static void Describe(Platform::FieldList<ShowInPlatform>& fields);
    bool ShownOn(Platform::RuntimePlatform platform) const;

protected:
    void OnFirstFrame() override;

private:
    bool iOS = false;
    bool android = false;
    bool OSX = false;
    bool windows = false;
};
