#include "AppEventFilter.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// Oldest first. An event is handed on from the back by index: a hook added meanwhile, at the
// back, sees the next event, and one removed meanwhile is only nulled until no event is being
// handed on.
std::vector<AppEventHook*> g_hooks;
int g_handingOn = 0;

class AppEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++g_handingOn;
        bool taken = false;
        for (std::size_t i = g_hooks.size(); i-- > 0 && !taken;)
            taken = g_hooks[i] && g_hooks[i]->AppEvent(watched, event);
        if (--g_handingOn == 0)
            std::erase(g_hooks, nullptr);
        return taken;
    }
};

QPointer<AppEventFilter> g_filter;

}  // namespace

void AppEvents::Hook(AppEventHook* hook) {
    if (!g_filter) {
        g_filter = new AppEventFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_filter);
    }
    g_hooks.push_back(hook);
}

void AppEvents::Unhook(AppEventHook* hook) {
    if (g_handingOn > 0)
        std::replace(g_hooks.begin(), g_hooks.end(), hook, static_cast<AppEventHook*>(nullptr));
    else
        std::erase(g_hooks, hook);
}
