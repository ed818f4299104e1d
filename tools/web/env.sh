# Sourced by the web scripts: emscripten's JavaScript tools find the distribution's node
# modules (acorn and friends) on NODE_PATH
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
export TOVALEN_WEB_CACHE=${TOVALEN_WEB_CACHE:-$HOME/.cache/tovalen-web}
