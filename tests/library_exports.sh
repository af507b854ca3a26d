#!/bin/sh
# The library's own dynamic symbols are exactly the JNI entry points.
set -eu
library=$1
expected='JNI_OnLoad
Java_net_halvo_vornix_VornixLib_onControllerEvent
Java_net_halvo_vornix_VornixLib_onDrawFrame
Java_net_halvo_vornix_VornixLib_onMultitouchCoordinates
Java_net_halvo_vornix_VornixLib_onSetFile
Java_net_halvo_vornix_VornixLib_onSurfaceChanged
Java_net_halvo_vornix_VornixLib_onTouchEvent'
actual=$(${NM:-nm} -D --defined-only "$library" | awk '{print $3}' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols differ:"; echo "$actual"; exit 1
fi
