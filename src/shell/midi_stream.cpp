#include "shell/midi_stream.h"

#include <atomic>
#include <cstring>

#include "platform/audio_mixer.h"
#include "platform/clock.h"
#include "platform/thread_queue.h"
#include "shell/log.h"

namespace {

constexpr int kBufferSize = 24000;
constexpr plat::DWORD kEndRecord = 0x002FFF;  // FF 2F 00 as a short event word

// mciGetErrorStringA's text goes through one shared buffer of 512 bytes.
char ErrorText[512];
std::mutex ErrorTextLock;

std::atomic<bool> SynthProblemReported{false};

}  // namespace

cMidiStream::cMidiStream(const char* fileName) : cSmf(fileName) {
  if (m_pImage) Open();
}

void cMidiStream::ReportMidiError(const char* what, plat::MMRESULT error) {
  std::lock_guard<std::mutex> g(ErrorTextLock);
  plat::mciGetErrorStringA(error, ErrorText, sizeof ErrorText);
  ReportErr("Midi %s %s %s", m_strFileName.c_str(), what, ErrorText);
}

void cMidiStream::StreamCallback(plat::HMIDISTRM, plat::UINT msg, plat::DWORD_PTR instance, plat::DWORD_PTR param1,
                                 plat::DWORD_PTR) {
  // On the audio thread: hand the message to the player's thread and return. The record's event word
  // goes with it, read here while the header's dwOffset still points at that record: a looping
  // song's buffer reaches several flagged records (one per pass), and each moves dwOffset on.
  auto* self = reinterpret_cast<cMidiStream*>(instance);
  plat::DWORD word = 0;
  if (msg == plat::MM_MOM_POSITIONCB) {
    const auto* h = reinterpret_cast<const plat::MIDIHDR*>(param1);
    if (h->dwOffset + 12 <= h->dwBytesRecorded) std::memcpy(&word, h->lpData + h->dwOffset + 8, 4);
  }
  plat::PostThreadMessageA(self->m_dwThreadId, msg, static_cast<plat::WPARAM>(word), static_cast<plat::LPARAM>(param1));
}

unsigned cMidiStream::CallbackThread(void* arg) {
  auto* self = static_cast<cMidiStream*>(arg);
  plat::MSG msg;
  while (plat::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == plat::MM_MOM_POSITIONCB) self->OnPosition(static_cast<plat::DWORD>(msg.wParam));
  }
  return 0;
}

void cMidiStream::OnPosition(plat::DWORD word) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if ((word & 0xFFFFFF) == kEndRecord) {
    // A song end that arrives after the main thread stopped the song, or paused a song that does not
    // loop, leaves the song as the main thread left it.
    if (m_nState == 0) return;
    if (!m_bLoop) {
      // The song is over: the notes its end let go of ring out as written.
      if (m_nState == 1) StopAndRewind(&plat::MidiStreamStopAtSongEnd);
      return;
    }
    // Looping: the stream went on into the next pass on the end record's own sample (its records were
    // queued behind the end record), and it only wants its buffers kept full, paused or not, so
    // that a resumed song finds both queued.
  }
  if (!AllSent()) Fill();
}

int cMidiStream::ImageEnd() const {
  const auto& img = *m_pImage;
  const int length = img[18] << 24 | img[19] << 16 | img[20] << 8 | img[21];
  return length + 22;
}

bool cMidiStream::Looping() const { return m_bLoop && m_nState != 0; }

bool cMidiStream::AllSent() const { return !Looping() && m_nReadPos >= ImageEnd(); }

void cMidiStream::Open() {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  m_nCurrent = 0;
  m_nBufferCount = 2;
  m_nBufferSize = kBufferSize;
  m_lpHeaders = new plat::MIDIHDR[m_nBufferCount]();
  for (int i = 0; i < m_nBufferCount; ++i) {
    m_lpHeaders[i].lpData = new char[kBufferSize]();
    m_lpHeaders[i].dwBufferLength = kBufferSize;
    m_lpHeaders[i].dwUser = static_cast<plat::DWORD_PTR>(i);
  }
  m_hThread = plat::CreateThread(&cMidiStream::CallbackThread, this, &m_dwThreadId);
  if (m_hThread) {
    while (!plat::PostThreadMessageA(m_dwThreadId, plat::WM_APP, 0, 0)) plat::Sleep(1);
  }
  plat::UINT device = plat::MIDI_MAPPER;
  plat::MMRESULT r = plat::midiStreamOpen(&m_hStream, &device, 1, &cMidiStream::StreamCallback,
                                          reinterpret_cast<plat::DWORD_PTR>(this), plat::CALLBACK_FUNCTION);
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Open", r);
  // Without a SoundFont the song still runs its course, silently; the report says why, once.
  const std::string problem = plat::MidiSynthProblem();
  if (!problem.empty() && !SynthProblemReported.exchange(true)) {
    ReportErr("Midi %s Open %s", m_strFileName.c_str(), problem.c_str());
  }
  plat::MIDIPROPTIMEDIV prop{sizeof(plat::MIDIPROPTIMEDIV),
                             static_cast<plat::DWORD>((*m_pImage)[12] << 8 | (*m_pImage)[13])};
  r = plat::midiStreamProperty(m_hStream, &prop, plat::MIDIPROP_SET | plat::MIDIPROP_TIMEDIV);
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Property", r);
  m_nReadPos = 22;
  m_nState = 0;
  Fill();
}

int cMidiStream::FillBuffer(plat::MIDIHDR* h) {
  const std::vector<std::uint8_t>& img = *m_pImage;
  const std::size_t end = std::min<std::size_t>(img.size(), static_cast<std::size_t>(ImageEnd()));
  auto* out = reinterpret_cast<std::uint8_t*>(h->lpData);
  std::size_t pos = static_cast<std::size_t>(m_nReadPos);
  std::size_t used = 0;
  std::size_t lastRecord = SIZE_MAX;
  std::uint32_t pendingDelta = 0;
  std::size_t pendingFrom = 0;  // the first event whose time waits for the next record written
  auto put = [&](std::uint32_t delta, std::uint32_t word, const std::uint8_t* parms, std::size_t n) {
    std::uint32_t head[3] = {delta, 0, word};
    std::memcpy(out + used, head, 12);
    if (n) std::memcpy(out + used + 12, parms, n);
    lastRecord = used;
    used += 12 + ((n + 3) & ~static_cast<std::size_t>(3));
  };
  bool ended = false;
  while (!ended && pos < end) {
    std::size_t at = pos;
    std::uint32_t delta = 0;
    if (!ReadVarLen(img.data(), end, at, delta) || at >= end) break;
    if (delta != 0) m_bSongHasTime = true;
    const std::uint8_t status = img[at++];
    std::size_t need = 12;
    std::vector<std::uint8_t> parms;
    std::uint32_t word = 0;
    bool write = true;
    if (status == 0xF0 || status == 0xF7) {
      std::uint32_t n = 0;
      if (!ReadVarLen(img.data(), end, at, n) || at + n > end) break;
      parms.push_back(status);
      parms.insert(parms.end(), img.begin() + static_cast<std::ptrdiff_t>(at),
                   img.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
      word = plat::MEVT_F_LONG | static_cast<std::uint32_t>(parms.size());
      need += (parms.size() + 3) & ~static_cast<std::size_t>(3);
    } else if (status == 0xFF) {
      if (at >= end) break;
      const std::uint8_t type = img[at++];
      std::uint32_t n = 0;
      if (!ReadVarLen(img.data(), end, at, n) || at + n > end) break;
      if (type == 0x51 && n == 3) {
        word = 0x01000000u | static_cast<std::uint32_t>(img[at] << 16 | img[at + 1] << 8 | img[at + 2]);
      } else if (type == 0x2F) {
        word = plat::MEVT_F_CALLBACK | kEndRecord;
        ended = true;
      } else {
        write = false;
      }
      at += n;
    } else if (status >= 0xC0 && status < 0xE0) {
      if (at + 1 > end) break;
      word = static_cast<std::uint32_t>(img[at] << 8 | status);
      at += 1;
    } else {
      if (at + 2 > end) break;
      word = static_cast<std::uint32_t>(img[at + 1] << 16 | img[at] << 8 | status);
      at += 2;
    }
    if (!write) {
      // A meta event the stream does not carry: its time goes to the next record.
      if (pendingDelta == 0) pendingFrom = pos;
      pendingDelta += delta;
      pos = at;
      continue;
    }
    if (used + need > static_cast<std::size_t>(m_nBufferSize)) {
      if (used == 0) {
        // It can never fit; skipping it keeps the song going. Said once, not at every loop.
        if (!m_bSkipReported)
          ReportErr("Midi %s Fill %u バイトのイベントを飛ばしました", m_strFileName.c_str(),
                    static_cast<unsigned>(need));
        m_bSkipReported = true;
        if (pendingDelta == 0) pendingFrom = pos;
        pendingDelta += delta;
        pos = at;
        continue;
      }
      // The buffer is full. Skipped events whose time is still owed are read again by the next
      // buffer, so that time reaches the record that follows them.
      if (pendingDelta != 0) pos = pendingFrom;
      break;
    }
    put(pendingDelta + delta, word, parms.data(), parms.size());
    pendingDelta = 0;
    pos = at;
    if (ended && Looping()) {
      // A looping song's next pass follows its end record in the same buffer, so the stream has it
      // at hand on the end record's sample, whenever this thread runs next. A song without time
      // would fill the buffer with copies of itself: its passes go one per buffer.
      pos = 22;
      ended = !m_bSongHasTime;
    }
  }
  if (lastRecord != SIZE_MAX) {
    std::uint32_t word = 0;
    std::memcpy(&word, out + lastRecord + 8, 4);
    word |= plat::MEVT_F_CALLBACK;
    std::memcpy(out + lastRecord + 8, &word, 4);
  }
  h->dwBytesRecorded = static_cast<plat::DWORD>(used);
  h->dwFlags = 0;
  h->lpNext = nullptr;
  h->reserved = 0;
  h->dwOffset = 0;
  std::memset(h->dwReserved, 0, sizeof h->dwReserved);
  return static_cast<int>(pos);
}

void cMidiStream::Fill() {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (!m_pImage || AllSent()) return;
  plat::MIDIHDR* h = &m_lpHeaders[m_nCurrent];
  {
    // The audio thread marks a queued header done under the mixer's lock.
    std::lock_guard<std::recursive_mutex> audio(plat::AudioLock());
    if (h->dwFlags & plat::MHDR_INQUEUE) return;
  }
  // Looping: everything sent means the next pass comes next.
  if (m_nReadPos >= ImageEnd()) m_nReadPos = 22;
  std::memset(h->lpData, 0, static_cast<std::size_t>(m_nBufferSize));
  m_nReadPos = FillBuffer(h);
  plat::MMRESULT r = plat::midiOutPrepareHeader(m_hStream, h, sizeof(plat::MIDIHDR));
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Prepare", r);
  r = plat::midiStreamOut(m_hStream, h, sizeof(plat::MIDIHDR));
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Out", r);
  m_nCurrent = (m_nCurrent + 1) % m_nBufferCount;
}

void cMidiStream::Restart(int loop) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (!m_pImage) return;
  m_bLoop = loop;
  if (m_nState == 1) return;
  plat::MMRESULT r = plat::midiStreamRestart(m_hStream);
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Restart", r);
  const int previous = m_nState;
  m_nState = 1;
  if (previous != 2 && !AllSent()) Fill();
}

void cMidiStream::StopAndRewind(plat::MMRESULT (*stop)(plat::HMIDISTRM)) {
  plat::MMRESULT r = stop(m_hStream);
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Stop", r);
  m_nState = 0;
  m_nReadPos = 22;
  Fill();
}

void cMidiStream::Stop(int pause) {
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  if (!m_pImage) return;
  if (pause == 0) {
    StopAndRewind(&plat::midiStreamStop);
  } else if (m_nState == 1) {
    plat::MMRESULT r = plat::midiStreamPause(m_hStream);
    if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Pause", r);
    m_nState = 2;
  }
}

cMidiStream::~cMidiStream() {
  if (!m_pImage) return;
  // The thread first, without holding the lock it may be waiting for.
  if (m_hThread) {
    plat::PostThreadMessageA(m_dwThreadId, plat::WM_QUIT, 0, 0);
    plat::WaitForSingleObject(m_hThread, plat::INFINITE);
    plat::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(m_Lock);
  plat::MMRESULT r = plat::midiOutReset(m_hStream);
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Reset", r);
  for (int i = 0; i < m_nBufferCount; ++i) {
    r = plat::midiOutUnprepareHeader(m_hStream, &m_lpHeaders[i], sizeof(plat::MIDIHDR));
    if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Unprepare", r);
  }
  r = plat::midiStreamClose(m_hStream);
  if (r != plat::MMSYSERR_NOERROR) ReportMidiError("Close", r);
  m_hStream = nullptr;
  for (int i = 0; i < m_nBufferCount; ++i) delete[] m_lpHeaders[i].lpData;
  delete[] m_lpHeaders;
  m_lpHeaders = nullptr;
}
