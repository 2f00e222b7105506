// The own MIDI player: a cSmf image played through the MIDI stream, two stream buffers of 24000
// bytes kept queued and refilled from the player's own callback thread. One lock per player: the
// main thread and the callback thread never run Fill, Stop or Restart of one player at once.
// A looping song is written into the buffers pass after pass, so the stream starts the next pass
// on the sample of the end record without waiting for this thread.
#pragma once
#include <mutex>

#include "platform/midi_stream_out.h"
#include "platform/threads.h"
#include "shell/smf.h"

class cMidiStream : public cSmf {
 public:
  explicit cMidiStream(const char* fileName);
  ~cMidiStream() override;
  cMidiStream(const cMidiStream&) = delete;
  cMidiStream& operator=(const cMidiStream&) = delete;

  void Open();
  void Restart(int loop);
  void Stop(int pause);
  void Fill();

  int m_nCurrent = 0;
  plat::HMIDISTRM m_hStream = nullptr;
  plat::MIDIHDR* m_lpHeaders = nullptr;
  std::uint8_t m_nBufferCount = 0;
  int m_nBufferSize = 0;
  int m_nReadPos = 22;
  int m_nState = 0;  // 0 stopped, 1 playing, 2 paused
  plat::HTHREAD m_hThread = nullptr;
  int m_bLoop = 0;
  // Held by Fill, Stop, Restart and the callback thread's work; whoever reads the player's state
  // from another thread takes it first.
  std::recursive_mutex m_Lock;

 protected:
  // Converts events from the read position into the buffer; returns the read position after them
  // (back near the start when a looping song's next pass began in this buffer).
  int FillBuffer(plat::MIDIHDR* header);

 private:
  static unsigned CallbackThread(void* self);
  static void StreamCallback(plat::HMIDISTRM stream, plat::UINT msg, plat::DWORD_PTR instance, plat::DWORD_PTR param1,
                             plat::DWORD_PTR param2);
  // Offset of the end of the image's events (L + 22).
  int ImageEnd() const;
  // Started with looping on (not stopped): the passes follow one another in the buffers. A stopped
  // song's first buffer holds one pass, since the next start decides whether another follows.
  bool Looping() const;
  // Everything is in the stream; never while looping.
  bool AllSent() const;
  // A record flagged MEVT_F_CALLBACK was reached; `word` is its event word.
  void OnPosition(plat::DWORD word);
  // Stop (0) with the stream stopped by `stop`: the stream rewinds and its first buffer is queued
  // again, ready for the next start.
  void StopAndRewind(plat::MMRESULT (*stop)(plat::HMIDISTRM));
  void ReportMidiError(const char* what, plat::MMRESULT error);

  plat::DWORD m_dwThreadId = 0;
  bool m_bSkipReported = false;
  bool m_bSongHasTime = false;  // some event of the song has a delta time (seen while filling)
};
