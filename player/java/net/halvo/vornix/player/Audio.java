package net.halvo.vornix.player;

import java.io.ByteArrayInputStream;
import java.util.HashMap;
import java.util.Map;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;
import javax.sound.sampled.FloatControl;

/**
 * The sound behind _audio.handle(channel, name, loop, command), which reaches
 * the host as handleAudio(channel, name, loop, command):
 *
 *   command 0 PLAY     play the WAV asset `name` on `channel`, looping when
 *                      `loop` is true; what the channel played before stops
 *   command 1 STOP     stop `channel` (channel -1: every channel)
 *   command 2 PAUSE    pause `channel`
 *   command 3 RESUME   go on playing `channel` where it was paused
 *   command 4 PRELOAD  read and decode the asset `name` now, play nothing
 *   command 5 VOLUME   set the volume of `channel` to `name` read as a number
 *                      from 0 (silent) to 1 (full)
 *
 * Sounds play through the JDK's audio when there is an output device (and
 * --no-audio is not given); otherwise each command is only logged.
 */
final class Audio {
    static final int PLAY = 0;
    static final int STOP = 1;
    static final int PAUSE = 2;
    static final int RESUME = 3;
    static final int PRELOAD = 4;
    static final int VOLUME = 5;

    private static final class Sound {
        final AudioFormat format;
        final byte[] frames;

        Sound(AudioFormat format, byte[] frames) {
            this.format = format;
            this.frames = frames;
        }
    }

    private final Assets assets;
    private final Console console;
    private final boolean device;
    private final Map<String, Sound> sounds = new HashMap<>();
    private final Map<Integer, Clip> channels = new HashMap<>();
    private final Map<Integer, Float> volumes = new HashMap<>();

    Audio(Assets assets, Console console, boolean wanted) {
        this.assets = assets;
        this.console = console;
        this.device = wanted && hasOutputDevice();
    }

    boolean hasDevice() { return device; }

    private static boolean hasOutputDevice() {
        try {
            Clip probe = AudioSystem.getClip();
            probe.close();
            return true;
        } catch (Exception | LinkageError e) {
            return false;
        }
    }

    void handle(int channel, String name, boolean loop, int command) {
        switch (command) {
            case PLAY:
                say("play channel " + channel + " '" + name + "'" + (loop ? " looping" : ""));
                play(channel, name, loop);
                break;
            case STOP:
                say("stop channel " + channel);
                if (channel == -1) {
                    for (Clip clip : channels.values()) clip.close();
                    channels.clear();
                } else {
                    Clip clip = channels.remove(channel);
                    if (clip != null) clip.close();
                }
                break;
            case PAUSE:
                say("pause channel " + channel);
                Clip paused = channels.get(channel);
                if (paused != null) paused.stop();
                break;
            case RESUME:
                say("resume channel " + channel);
                Clip resumed = channels.get(channel);
                if (resumed != null) resumed.start();
                break;
            case PRELOAD:
                say("preload '" + name + "'");
                sound(name);
                break;
            case VOLUME:
                float volume;
                try {
                    volume = Math.max(0f, Math.min(1f, Float.parseFloat(name)));
                } catch (NumberFormatException | NullPointerException e) {
                    console.warning("audio: volume '" + name + "' is not a number from 0 to 1");
                    return;
                }
                say("volume of channel " + channel + " " + volume);
                volumes.put(channel, volume);
                Clip clip = channels.get(channel);
                if (clip != null) applyVolume(clip, volume);
                break;
            default:
                console.warning("audio: unknown command " + command + " (channel " + channel + ", '" + name + "')");
        }
    }

    private void say(String what) {
        if (device) {
            console.detail("audio: " + what);
        } else {
            console.note("audio (no device): " + what);
        }
    }

    private Sound sound(String name) {
        Sound sound = sounds.get(name);
        if (sound != null) return sound;
        byte[] bytes = assets.read(name);
        if (bytes.length == 0) {
            String problem = assets.lastProblem();
            // Refused names have had their warning; a missing sound is said with or without a device.
            if (problem != null && !assets.resolve(name).refused) {
                console.warning("audio: no sound '" + name + "': " + problem);
            } else if (problem == null) {
                console.warning("audio: the sound '" + name + "' is empty");
            }
            return null;
        }
        try (AudioInputStream in = AudioSystem.getAudioInputStream(new ByteArrayInputStream(bytes))) {
            sound = new Sound(in.getFormat(), in.readAllBytes());
        } catch (Exception e) {
            console.warning("audio: '" + name + "' is not a sound the player reads (WAV): " + e.getMessage());
            return null;
        }
        sounds.put(name, sound);
        return sound;
    }

    private void play(int channel, String name, boolean loop) {
        Clip old = channels.remove(channel);
        if (old != null) old.close();
        Sound sound = sound(name);
        if (sound == null || !device) return;
        try {
            Clip clip = AudioSystem.getClip();
            clip.open(sound.format, sound.frames, 0, sound.frames.length);
            Float volume = volumes.get(channel);
            if (volume != null) applyVolume(clip, volume);
            if (loop) clip.loop(Clip.LOOP_CONTINUOUSLY);
            else clip.start();
            channels.put(channel, clip);
        } catch (Exception e) {
            console.warning("audio: cannot play '" + name + "': " + e.getMessage());
        }
    }

    private static void applyVolume(Clip clip, float volume) {
        if (!clip.isControlSupported(FloatControl.Type.MASTER_GAIN)) return;
        FloatControl gain = (FloatControl) clip.getControl(FloatControl.Type.MASTER_GAIN);
        float decibels = volume <= 0f ? gain.getMinimum() : (float) (20 * Math.log10(volume));
        gain.setValue(Math.max(gain.getMinimum(), Math.min(gain.getMaximum(), decibels)));
    }

    void close() {
        for (Clip clip : channels.values()) clip.close();
        channels.clear();
    }
}
