#include "Wave.h"

BOOL CWave::Load(const CString&) {
    Unload();
    return FALSE;
}

BOOL CWave::Play(BOOL) { return m_bLoaded ? TRUE : FALSE; }

void CWave::Stop() {}

void CWave::Unload() {
    m_pBuffer = nullptr;
    m_bOwnsBuffer = 0;
    m_bLoaded = 0;
}
