#include "Wave.h"

#include <cstdint>
#include <cstring>

#include "platform/File.h"
#include "platform/GlobalMemory.h"
#include "platform/Sound.h"

namespace {
// The block's own handle sits in front of the data, so the data pointer alone frees it.
constexpr std::size_t kHeader = sizeof(HGLOBAL);
constexpr std::size_t kSlack = 6;  // zeros after the data

// The output reads as many bytes as a RIFF header claims, so a file cut short would let it
// read past the buffer.
bool CutShort(const BYTE* p, std::size_t length) {
    if (length < 4 || std::memcmp(p, "RIFF", 4) != 0)
        return false;
    if (length < 8)
        return true;
    const std::uint32_t claim = std::uint32_t(p[4]) | std::uint32_t(p[5]) << 8 |
                                std::uint32_t(p[6]) << 16 | std::uint32_t(p[7]) << 24;
    return claim + 8ull > length;
}
}  // namespace

BYTE* CWave::AllocBuffer(std::size_t length) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, length + kHeader + kSlack);
    if (!block)
        return nullptr;
    auto* base = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(base, &block, kHeader);
    // A file shorter than a RIFF tag still gets looked at as one: past its end lie zeros.
    std::memset(base + kHeader + length, 0, kSlack);
    return base + kHeader;
}

void CWave::FreeBuffer(BYTE* data) {
    HGLOBAL block;
    std::memcpy(&block, data - kHeader, kHeader);
    GlobalUnlock(block);
    GlobalFree(block);
}

BOOL CWave::Load(const CString& path) {
    Unload();
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    const unsigned long long length = file.GetLength();
    // Larger than a read can take in one piece: no sound file of ours.
    if (length > 0x7FFFFFFFull)
        return FALSE;
    m_pBuffer = AllocBuffer(std::size_t(length));
    if (!m_pBuffer) {
        file.Close();
        return FALSE;
    }
    if (file.Read(m_pBuffer, UINT(length)) == length && !CutShort(m_pBuffer, length)) {
        file.Close();
        m_bLoaded = 1;
        m_bOwnsBuffer = 1;
        return TRUE;
    }
    file.Close();
    FreeBuffer(m_pBuffer);
    m_pBuffer = nullptr;
    return FALSE;
}

BOOL CWave::Play(BOOL loop) {
    if (!m_bLoaded)
        return FALSE;
    const DWORD flags = SND_MEMORY | SND_NODEFAULT | SND_ASYNC | (loop ? SND_LOOP : 0);
    return PlaySoundA(m_pBuffer, nullptr, flags);
}

void CWave::Stop() {
    PlaySoundA(nullptr, nullptr, 0);
}

void CWave::Unload() {
    PlaySoundA(nullptr, nullptr, 0);
    if (m_pBuffer) {
        if (m_bOwnsBuffer == 1)
            FreeBuffer(m_pBuffer);
        m_pBuffer = nullptr;
    }
    m_bOwnsBuffer = 0;
    m_bLoaded = 0;
}
