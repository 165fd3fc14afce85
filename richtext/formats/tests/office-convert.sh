#!/bin/sh
# The office suite for the Windows tests under Wine, which starts a host program but cannot wait for it:
# converts the files of a folder as OfficeSuite.h does, then leaves the file "done" in the folder.
# Usage: office-convert.sh FOLDER
#   FOLDER/job: the format, the input filter (an empty line for none) and the profile folder, a line each;
#   the files to convert are FOLDER/in/*, the converted ones go to FOLDER/out.
folder=$1
{
  read -r format
  read -r filter
  read -r profile
} <"$folder/job"
mkdir -p "$folder/out"
cd "$folder/in" || exit 1
# Under the test's locale: a Japanese or Russian user's suite reads the files.
timeout 240 soffice -env:UserInstallation="file://$profile" --headless ${filter:+--infilter="$filter"} \
  --convert-to "$format" --outdir "$folder/out" * >/dev/null 2>&1
echo $? >"$folder/done.part" && mv "$folder/done.part" "$folder/done"
