// The program's output folder as the build leaves it: every file the start-up check looks for beside the
// executable, the busy animation in the resource library, and a hover sound in a format the system plays
// by file name. The test program is built into that folder.
#include <gtest/gtest.h>

#include "app/CompanionFiles.h"
#include "app/tests/BusyAnimationChecks.h"
#include "toolkit/platform/Modules.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/FileUtils.h"
#include "toolkit/rtl/Handles.h"
#include "toolkit/rtl/ResourceStream.h"
#include "toolkit/rtl/WideConvert.h"

// After Win32.h: the multimedia declarations need its types.
#include <mmsystem.h>

namespace tk {
namespace {

TEST(Companions, EveryFileTheStartUpCheckNamesIsBesideTheProgram) {
  ASSERT_TRUE(FileExists(ProgramFolder() + "ZelmoTranslatorPro.exe")) << "not the program's folder";
  for (const char* name : CompanionFileNames) EXPECT_TRUE(FileExists(ProgramFolder() + name)) << name;
}

TEST(Companions, TheResourceLibraryHoldsTheBusyAnimation) {
  TModuleHandle library(platform::LoadLibrary(ProgramFolder() + kResourceLibraryFileName));
  ASSERT_TRUE(library.Valid()) << "LoadLibrary failed with error " << GetLastError();
  {
    TResourceStream s(library.Get(), kBusyAnimationName, kBusyAnimationType);
    app_test::ExpectBusyAnimation(&s);
  }
  // The animation is the library's only resource: any other name or type is not found.
  EXPECT_THROW(TResourceStream(library.Get(), kBusyAnimationName, "RCDATA"), EResNotFound);
  EXPECT_THROW(TResourceStream(library.Get(), "SPINNER", kBusyAnimationType), EResNotFound);
}

// The sound's format as the system's RIFF reader finds it.
struct TWaveFile {
  PCMWAVEFORMAT Format{};
  DWORD DataBytes = 0;
};

TWaveFile ReadWaveFile(const AnsiString& path) {
  TWaveFile wave;
  HMMIO file = mmioOpenA(const_cast<char*>(path.c_str()), nullptr, MMIO_READ);
  if (!file) {
    ADD_FAILURE() << "mmioOpen cannot open " << path;
    return wave;
  }
  MMCKINFO riff{}, chunk{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  EXPECT_EQ(mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR) << "no RIFF WAVE form";
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  EXPECT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR) << "no format chunk";
  EXPECT_EQ(mmioRead(file, reinterpret_cast<HPSTR>(&wave.Format), sizeof wave.Format),
            static_cast<LONG>(sizeof wave.Format));
  mmioAscend(file, &chunk, 0);
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  EXPECT_EQ(mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR) << "no data chunk";
  wave.DataBytes = chunk.cksize;
  mmioClose(file, 0);
  return wave;
}

TEST(Companions, TheHoverSoundIsShortPcm) {
  const AnsiString path = ProgramFolder() + kHoverSoundFileName;
  const TWaveFile wave = ReadWaveFile(path);
  const WAVEFORMAT& f = wave.Format.wf;
  EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_TRUE(f.nChannels == 1 || f.nChannels == 2);
  EXPECT_TRUE(wave.Format.wBitsPerSample == 8 || wave.Format.wBitsPerSample == 16);
  EXPECT_EQ(f.nBlockAlign, f.nChannels * wave.Format.wBitsPerSample / 8);
  EXPECT_EQ(f.nAvgBytesPerSec, f.nSamplesPerSec * f.nBlockAlign);
  ASSERT_GT(f.nBlockAlign, 0u);
  ASSERT_GT(f.nAvgBytesPerSec, 0u);
  EXPECT_EQ(wave.DataBytes % f.nBlockAlign, 0u);
  EXPECT_GT(wave.DataBytes, 0u);
  EXPECT_LT(wave.DataBytes, f.nAvgBytesPerSec / 2) << "a hover sound of half a second or more";

  // Played to its end where there is a sound device. Without one (Wine here) the system accepts any file
  // when asked to play it asynchronously and fails every file played synchronously, so there the format
  // above is what shows that the file will play.
  if (waveOutGetNumDevs() > 0) {
    const WideString wide = AnsiToWide(path);
    EXPECT_TRUE(PlaySoundW(reinterpret_cast<LPCWSTR>(wide.c_str()), nullptr,
                           SND_FILENAME | SND_SYNC | SND_NODEFAULT));
  }
}

}  // namespace
}  // namespace tk
