#pragma once

#include "platform/String.h"
#include "platform/Types.h"

// Holds a whole sound file in memory and plays it asynchronously, once or looped. The
// process plays one sound at a time, so Play cuts off any other sound and Stop silences it.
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

    const BYTE* Data() const { return m_pBuffer; }

private:
    BYTE* AllocBuffer(std::size_t length);
    void FreeBuffer(BYTE* data);

    int m_bOwnsBuffer = 0;
    int m_bLoaded = 0;
    BYTE* m_pBuffer = nullptr;
};
