// The WinMM MIDI stream the own MIDI player is written against. A stream takes buffers of
// MIDIEVENT records (delta time in ticks, stream id, event word), times them in samples of the
// mixer at the stream's tempo and time division, and plays them on the program's one FluidSynth
// synthesiser. Reaching a record flagged MEVT_F_CALLBACK calls the stream's callback with
// MOM_POSITIONCB; a finished buffer is marked done (before that callback, so a refill from the
// callback finds it free) and reported with MOM_DONE.
//
// The player ends each pass through its song with the short record FF 2F 00. There the stream puts
// the tempo back to the default and releases the notes and pedals still down, which ring out with
// their instruments' release, unfaded (see MidiStreamStopAtSongEnd); the records queued
// behind it (a looping song's next pass) go on from that same sample, as the first pass went from
// its start. A stream that opens while no other is open sets the synthesiser's channels to their
// power-on state (programs and controllers), leaving what an earlier song let go of to ring out: a
// channel still ringing gets that state when the new song first sends it an event (or any system
// exclusive message), or once its notes have ended, so its tail decays as it was set.
//
// The callback runs on the audio thread with the mixer locked: it must only hand the message on
// (post it to a thread) and return.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace plat {

using MMRESULT = UINT;
using DWORD_PTR = std::uintptr_t;

struct MidiStreamObject;
using HMIDISTRM = MidiStreamObject*;
using HMIDIOUT = MidiStreamObject*;

struct MIDIHDR {
  char* lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  MIDIHDR* lpNext;
  DWORD_PTR reserved;
  DWORD dwOffset;
  DWORD_PTR dwReserved[8];
};

struct MIDIEVENT {
  DWORD dwDeltaTime;
  DWORD dwStreamID;
  DWORD dwEvent;
  DWORD dwParms[1];
};

struct MIDIPROPTIMEDIV {
  DWORD cbStruct;
  DWORD dwTimeDiv;
};

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

constexpr UINT MIDI_MAPPER = 0xFFFFFFFF;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

constexpr UINT MOM_OPEN = 0x3C7;
constexpr UINT MOM_CLOSE = 0x3C8;
constexpr UINT MOM_DONE = 0x3C9;
constexpr UINT MOM_POSITIONCB = 0x3CA;
constexpr UINT MM_MOM_OPEN = MOM_OPEN;
constexpr UINT MM_MOM_CLOSE = MOM_CLOSE;
constexpr UINT MM_MOM_DONE = MOM_DONE;
constexpr UINT MM_MOM_POSITIONCB = MOM_POSITIONCB;

constexpr DWORD MHDR_DONE = 0x00000001;
constexpr DWORD MHDR_PREPARED = 0x00000002;
constexpr DWORD MHDR_INQUEUE = 0x00000004;
constexpr DWORD MHDR_ISSTRM = 0x00000008;

constexpr DWORD MEVT_F_SHORT = 0x00000000;
constexpr DWORD MEVT_F_LONG = 0x80000000;
constexpr DWORD MEVT_F_CALLBACK = 0x40000000;
constexpr std::uint8_t MEVT_SHORTMSG = 0x00;
constexpr std::uint8_t MEVT_TEMPO = 0x01;
constexpr std::uint8_t MEVT_NOP = 0x02;
constexpr std::uint8_t MEVT_LONGMSG = 0x80;

constexpr DWORD MIDIPROP_SET = 0x80000000;
constexpr DWORD MIDIPROP_GET = 0x40000000;
constexpr DWORD MIDIPROP_TIMEDIV = 0x00000001;
constexpr DWORD MIDIPROP_TEMPO = 0x00000002;

// The callback of a stream: (stream, message, instance, header for MOM_DONE / MOM_POSITIONCB, 0).
using MidiStreamCallback = void (*)(HMIDISTRM stream, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

// Opens a stream on the synthesiser (device MIDI_MAPPER or 0). The stream starts paused, as WinMM's.
MMRESULT midiStreamOpen(HMIDISTRM* out, UINT* deviceId, DWORD cMidi, MidiStreamCallback callback, DWORD_PTR instance,
                        DWORD flags);
MMRESULT midiStreamClose(HMIDISTRM stream);
MMRESULT midiStreamProperty(HMIDISTRM stream, void* property, DWORD flags);
MMRESULT midiOutPrepareHeader(HMIDIOUT stream, MIDIHDR* header, UINT size);
MMRESULT midiOutUnprepareHeader(HMIDIOUT stream, MIDIHDR* header, UINT size);
MMRESULT midiStreamOut(HMIDISTRM stream, MIDIHDR* header, UINT size);
MMRESULT midiStreamRestart(HMIDISTRM stream);
// Stop: the notes are turned off as at a song's end (the pedals let up on every channel, then every
// note let go), so each ends with its instrument's release and the reverb rings out; what still
// sounds a second later (a song's end rings on there too) fades away within the next. Every queued
// buffer is given back (done), position and tempo go back to the start.
MMRESULT midiStreamStop(HMIDISTRM stream);
// The stop a player makes when its song has played to its end record: a stream that played that
// record with nothing queued behind it is stopped as by midiStreamStop, except that what its end let
// go of keeps ringing out with its instruments' release, as inside a song that goes on. Any other
// stream (queued again, stopped, paused or reset since) is stopped by midiStreamStop itself.
MMRESULT MidiStreamStopAtSongEnd(HMIDISTRM stream);
// Pause: the notes are turned off as by a stop; the next restart goes on from where the song was.
MMRESULT midiStreamPause(HMIDISTRM stream);
// Reset: the notes are turned off as by a stop and every queued buffer is given back.
MMRESULT midiOutReset(HMIDIOUT stream);
// The text of an error code (mciGetErrorStringA of the old API).
BOOL mciGetErrorStringA(DWORD error, char* text, UINT size);

// Tests: sees every event the synthesiser is given, with its time in samples since the synthesiser
// started and the event word (status | data1 << 8 | data2 << 16, or the tempo record). Null removes it.
using MidiEventObserver = void (*)(std::uint64_t sample, DWORD word);
void SetMidiEventObserver(MidiEventObserver observer);

// Whether the synthesiser still sounds: a stream plays, or notes or the reverb ring out.
bool MidiSynthSounding();

// Why MIDI is silent ("" when the synthesiser is ready): no SoundFont, or FluidSynth failed.
std::string MidiSynthProblem();
// The SoundFont used: /usr/share/sounds/sf2/default-GM.sf2 (Debian's General MIDI default).
const char* MidiSoundFontPath();

}  // namespace plat
