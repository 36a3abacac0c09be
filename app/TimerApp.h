/*
 * Declares the application object, whose InitInstance runs the whole dialog session.
 */
#pragma once

#include "platform/WinApp.h"

class CTimerApp : public CWinApp {
public:
    CTimerApp();
    BOOL InitInstance() override;
    const MessageMap* GetMessageMap() const override;
};

extern CTimerApp theApp;
