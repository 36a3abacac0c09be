#pragma once

#include "platform/String.h"
#include "platform/Types.h"

// An in-memory sound player. Until the sound output is built, nothing loads and nothing
// sounds: Load and Play return FALSE, as for a missing file.
class CWave {
public:
    CWave() = default;
    virtual ~CWave() { Unload(); }
    CWave(const CWave&) = delete;
    CWave& operator=(const CWave&) = delete;

    BOOL Load(const CString& path);
    BOOL Play(BOOL loop);
    void Stop();
    void Unload();

private:
    int m_bOwnsBuffer = 0;
    int m_bLoaded = 0;
    BYTE* m_pBuffer = nullptr;
};
