#!/usr/bin/env bash
# Installs everything Quillmark needs to build, test and run on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential cmake g++ clang libclang-rt-14-dev \
  googletest libgtest-dev libbenchmark-dev \
  libsdl2-dev libpng-dev \
  fonts-dejavu-core lmodern \
  xvfb xauth xdotool x11-apps imagemagick tmux python3
