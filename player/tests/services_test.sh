#!/usr/bin/env bash
# The other host services through the library: payments from a provider file,
# vibrate and execute logged (execute runs nothing), sound commands, log lines.
. "$(dirname "$0")/lib.sh"

game=$WORK/shop
marker=$WORK/executed-marker
game_file "$game" vornix.js "
_paymentSystem.init('shop');
console.log('type ' + _paymentSystem.getType());
console.log('gold ' + _paymentSystem.requestPayment('gold100'));
console.log('gems ' + _paymentSystem.requestPayment('gems'));
console.log('receipt gold ' + _paymentSystem.checkReceipt('gold100'));
console.log('receipt forged ' + _paymentSystem.checkReceipt('forged'));
console.log('receipt other ' + _paymentSystem.checkReceipt('other'));
_paymentSystem.exit();
_app.vibrate(200);
_app.execute('touch $marker');
_audio.handle(1, 'beep.wav', true, 0);
_audio.handle(1, '0.5', false, 5);
_audio.handle(1, '', false, 1);
_audio.handle(2, 'noise.wav', false, 0);
_audio.handle(2, '', false, 9);
_audio.handle(3, 'missing.wav', false, 0);
console.log('done');"
game_file "$game" noise.wav "not a sound"
# 0.1 s of silence: 16-bit mono PCM at 8000 Hz.
printf 'RIFF\x64\x06\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data\x40\x06\x00\x00' >"$game/beep.wav"
head -c 1600 /dev/zero >>"$game/beep.wav"
printf '%s\n' "type = test-store" "request.default = deny" "request.gold100 = approve" \
  "receipt.forged = 0" "receipt.default = -1" >"$WORK/shop.properties"

run_player shop "$game" --frames 1 --no-audio --payments "$WORK/shop.properties"
expect_status shop 0
while read -r line; do expect_log shop "$line"; done <<'LINES'
^\[game\] type test-store$
^\[game\] gold true$
^\[game\] gems false$
^\[game\] receipt gold 1$
^\[game\] receipt forged 0$
^\[game\] receipt other -1$
^\[player\] payment: request 'gems' denied$
^\[player\] payment: exit$
^\[player\] vibrate: 200$
^\[player\] execute \(recorded, not run\): touch .*executed-marker$
^\[player\] audio \(no device\): play channel 1 'beep.wav' looping$
^\[player\] audio \(no device\): volume of channel 1 0.5$
^\[player\] audio \(no device\): stop channel 1$
^\[warning\] audio: 'noise.wav' is not a sound the player reads
^\[warning\] audio: unknown command 9
^\[warning\] audio: no sound 'missing.wav': no such file$
^\[game\] done$
LINES
[ -e "$marker" ] && fail "execute ran its text"

# A payments file that does not parse stops the player before it starts.
printf '%s\n' "request.gold100 = perhaps" >"$WORK/bad.properties"
run_player bad-payments "$game" --frames 1 --payments "$WORK/bad.properties"
expect_status bad-payments 2
expect_log bad-payments "cannot read the payments file .*must be approve or deny"
finish
