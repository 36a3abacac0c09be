#pragma once

#include "platform/DialogTemplate.h"

// The platform tests' own resources, apart from the program's.
enum ProbeId : int {
    IDP_DIALOG = 7001,
    IDP_MENU,
    IDP_HOURS = 7100,
    IDP_HOURS_SPIN,
    IDP_MINUTES,
    IDP_MINUTES_SPIN,
    IDP_SECONDS,
    IDP_SOLO,
    IDP_DOWN,
    IDP_UP,
    IDP_BOX,
    IDP_START,
    IDP_PAUSE,
    IDP_BAR,
    IDP_EXIT = 7200,
    IDP_INFO,
};

extern const ResourceModule kProbeResources;

// Sets the probe's resources for its lifetime, then puts back the ones set before.
class ProbeResources {
public:
    ProbeResources() : m_previous(AfxSetResourceHandle(&kProbeResources)) {}
    ~ProbeResources() { AfxSetResourceHandle(m_previous); }
    ProbeResources(const ProbeResources&) = delete;
    ProbeResources& operator=(const ProbeResources&) = delete;

private:
    const ResourceModule* m_previous;
};
