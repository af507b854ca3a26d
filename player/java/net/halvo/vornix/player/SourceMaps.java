package net.halvo.vornix.player;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Base64;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The source maps of the game's scripts (version 3, as bundlers write them):
 * a script's last "//# sourceMappingURL=" comment names its map, a file
 * beside it or a data: URL. Each script's map is read once, when a stack
 * first names it.
 */
final class SourceMaps {
    /** A place in an original source. */
    static final class Original {
        final String source;
        final int line; // 1-based
        final int column; // 1-based
        final String name; // the original name at the place, or null

        Original(String source, int line, int column, String name) {
            this.source = source;
            this.line = line;
            this.column = column;
            this.name = name;
        }
    }

    /** The decoded mappings of one generated script. */
    static final class SourceMap {
        private final List<String> sources;
        private final List<String> names;
        // Per generated line (0-based): segments of 5 ints, generated column,
        // source index, original line, original column, name index (-1: none).
        private final List<int[]> lines;

        SourceMap(List<String> sources, List<String> names, List<int[]> lines) {
            this.sources = sources;
            this.names = names;
            this.lines = lines;
        }

        /** The original place of generated line and column (both 1-based), or null. */
        Original find(int line, int column) {
            if (line < 1 || line > lines.size()) return null;
            int[] segments = lines.get(line - 1);
            int column0 = Math.max(column - 1, 0);
            int best = -1;
            for (int i = 0; i + 4 < segments.length; i += 5) {
                if (segments[i] > column0) break;
                if (segments[i + 1] >= 0) best = i;
            }
            // A column before the line's first mapping takes the first one.
            if (best < 0) {
                for (int i = 0; i + 4 < segments.length; i += 5) {
                    if (segments[i + 1] >= 0) {
                        best = i;
                        break;
                    }
                }
            }
            if (best < 0) return null;
            int source = segments[best + 1];
            if (source >= sources.size()) return null;
            int name = segments[best + 4];
            return new Original(sources.get(source), segments[best + 2] + 1, segments[best + 3] + 1,
                name >= 0 && name < names.size() ? names.get(name) : null);
        }

        /** Reads a map's JSON text; the sources are named as `resolve` gives them. */
        static SourceMap parse(String json, Function<String, String> resolve) {
            Object root = new Json(json).value();
            if (!(root instanceof Map)) throw new IllegalArgumentException("a source map is a JSON object");
            Map<?, ?> map = (Map<?, ?>) root;
            Object version = map.get("version");
            if (!(version instanceof Double) || (Double) version != 3) throw new IllegalArgumentException("not a version 3 source map");
            String sourceRoot = map.get("sourceRoot") instanceof String ? (String) map.get("sourceRoot") : "";
            if (!sourceRoot.isEmpty() && !sourceRoot.endsWith("/")) sourceRoot += "/";
            List<String> sources = new ArrayList<>();
            if (map.get("sources") instanceof List) {
                for (Object source : (List<?>) map.get("sources")) {
                    sources.add(resolve.apply(sourceRoot + (source instanceof String ? (String) source : "")));
                }
            }
            List<String> names = new ArrayList<>();
            if (map.get("names") instanceof List) {
                for (Object name : (List<?>) map.get("names")) names.add(name instanceof String ? (String) name : null);
            }
            Object mappings = map.get("mappings");
            if (!(mappings instanceof String)) throw new IllegalArgumentException("a source map without mappings");
            return new SourceMap(sources, names, decode((String) mappings));
        }

        /** The mappings string: ';' ends a generated line, ',' a segment, each field a base64 VLQ delta. */
        static List<int[]> decode(String mappings) {
            List<int[]> lines = new ArrayList<>();
            int source = 0, originalLine = 0, originalColumn = 0, name = 0;
            int[] current = new int[16];
            int count = 0;
            int generatedColumn = 0;
            int[] fields = new int[5];
            int i = 0, n = mappings.length();
            while (i <= n) {
                if (i == n || mappings.charAt(i) == ';') {
                    lines.add(java.util.Arrays.copyOf(current, count));
                    count = 0;
                    generatedColumn = 0;
                    i++;
                    continue;
                }
                if (mappings.charAt(i) == ',') {
                    i++;
                    continue;
                }
                int fieldCount = 0;
                while (i < n && mappings.charAt(i) != ',' && mappings.charAt(i) != ';') {
                    int value = 0, shift = 0;
                    boolean more;
                    do {
                        if (i >= n) throw new IllegalArgumentException("a mapping ends inside a number");
                        int digit = BASE64.indexOf(mappings.charAt(i++));
                        if (digit < 0) throw new IllegalArgumentException("'" + mappings.charAt(i - 1) + "' is no base64 digit");
                        more = (digit & 32) != 0;
                        if (shift > 30) throw new IllegalArgumentException("a mapping's number is too long");
                        value |= (digit & 31) << shift;
                        shift += 5;
                    } while (more);
                    int decoded = (value & 1) != 0 ? -(value >>> 1) : value >>> 1;
                    if (fieldCount < 5) fields[fieldCount] = decoded;
                    fieldCount++;
                }
                if (fieldCount != 1 && fieldCount != 4 && fieldCount != 5) {
                    throw new IllegalArgumentException("a segment of " + fieldCount + " fields");
                }
                generatedColumn += fields[0];
                if (count + 5 > current.length) current = java.util.Arrays.copyOf(current, current.length * 2);
                current[count] = generatedColumn;
                if (fieldCount >= 4) {
                    source += fields[1];
                    originalLine += fields[2];
                    originalColumn += fields[3];
                    current[count + 1] = source;
                    current[count + 2] = originalLine;
                    current[count + 3] = originalColumn;
                    if (fieldCount == 5) name += fields[4];
                    current[count + 4] = fieldCount == 5 ? name : -1;
                } else {
                    current[count + 1] = -1;
                    current[count + 4] = -1;
                }
                count += 5;
            }
            return lines;
        }

        private static final String BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    }

    private final Assets assets;
    private final Console console;
    private final Map<String, SourceMap> maps = new HashMap<>(); // null value: the script has none
    private static final Pattern MAPPING_URL = Pattern.compile("[#@]\\s*sourceMappingURL\\s*=\\s*(\\S+)\\s*(?:\\*/)?\\s*$");

    SourceMaps(Assets assets, Console console) {
        this.assets = assets;
        this.console = console;
    }

    /** The original place of a place in the game's script `script`, or null. */
    synchronized Original find(String script, int line, int column) {
        if (!maps.containsKey(script)) maps.put(script, load(script));
        SourceMap map = maps.get(script);
        return map == null ? null : map.find(line, column);
    }

    private SourceMap load(String script) {
        if (script == null || script.isEmpty() || script.contains("://")) return null;
        String name = script.startsWith("/") && !script.startsWith(Assets.SYSTEM_PREFIX) ? script.substring(1) : script;
        Assets.Resolved resolved = assets.resolve(name);
        if (resolved.file == null) return null;
        String url;
        try {
            url = mappingUrl(new String(java.nio.file.Files.readAllBytes(resolved.file), StandardCharsets.UTF_8));
        } catch (java.io.IOException | RuntimeException | OutOfMemoryError e) {
            return null;
        }
        if (url == null) return null;
        String json;
        String base;
        try {
            if (url.startsWith("data:")) {
                int comma = url.indexOf(',');
                if (comma < 0) throw new IllegalArgumentException("a data: URL without a comma");
                String header = url.substring(5, comma);
                String body = url.substring(comma + 1);
                json = header.endsWith(";base64") ? new String(Base64.getDecoder().decode(body), StandardCharsets.UTF_8)
                    : java.net.URLDecoder.decode(body, StandardCharsets.UTF_8);
                base = name;
            } else {
                String mapName = sibling(name, java.net.URLDecoder.decode(url.replaceAll("[?#].*$", ""), StandardCharsets.UTF_8));
                Assets.Resolved mapFile = assets.resolve(mapName);
                if (mapFile.file == null) {
                    console.detail("source map '" + mapName + "' of " + name + " not read: " + mapFile.problem);
                    return null;
                }
                json = new String(java.nio.file.Files.readAllBytes(mapFile.file), StandardCharsets.UTF_8);
                base = mapName;
            }
            String mapBase = base;
            return SourceMap.parse(json, source -> sibling(mapBase, source));
        } catch (java.io.IOException | RuntimeException | OutOfMemoryError e) {
            console.warning("source map of " + name + " not used: " + e.getMessage());
            return null;
        }
    }

    /** The last sourceMappingURL comment of a script's text, or null. */
    static String mappingUrl(String text) {
        int end = text.length();
        // The comment stands on one of the last lines; look from the end.
        for (int lines = 0; lines < 64 && end > 0; lines++) {
            int start = text.lastIndexOf('\n', end - 1) + 1;
            String line = text.substring(start, end).strip();
            if (line.startsWith("//") || line.startsWith("/*")) {
                Matcher m = MAPPING_URL.matcher(line.substring(2));
                if (m.find()) return m.group(1);
            } else if (!line.isEmpty()) {
                return null;
            }
            end = start - 1;
        }
        return null;
    }

    /** `relative` beside the file `name` ("dist/app.js" and "../src/a.ts" give "src/a.ts"). */
    static String sibling(String name, String relative) {
        if (relative.contains("://") || relative.startsWith("/")) return relative.replaceFirst("^[a-z]+://[^/]*/", "");
        int slash = name.lastIndexOf('/');
        String joined = (slash >= 0 ? name.substring(0, slash + 1) : "") + relative;
        java.util.Deque<String> parts = new java.util.ArrayDeque<>();
        for (String part : joined.split("/")) {
            if (part.isEmpty() || part.equals(".")) continue;
            if (part.equals("..")) {
                if (!parts.isEmpty() && !parts.peekLast().equals("..")) parts.removeLast();
                else parts.addLast(part);
            } else {
                parts.addLast(part);
            }
        }
        return String.join("/", parts);
    }

    /** A small JSON reader: objects, arrays, strings, numbers, true, false, null. */
    static final class Json {
        private final String text;
        private int at;

        Json(String text) { this.text = text; }

        Object value() {
            Object value = read();
            skip();
            if (at != text.length()) throw error("text after the value");
            return value;
        }

        private Object read() {
            skip();
            if (at >= text.length()) throw error("the text ends before a value");
            char c = text.charAt(at);
            switch (c) {
                case '{': {
                    at++;
                    Map<String, Object> object = new LinkedHashMap<>();
                    skip();
                    if (peek('}')) return object;
                    while (true) {
                        skip();
                        if (at >= text.length() || text.charAt(at) != '"') throw error("a key wanted");
                        String key = string();
                        skip();
                        expect(':');
                        object.put(key, read());
                        skip();
                        if (peek('}')) return object;
                        expect(',');
                    }
                }
                case '[': {
                    at++;
                    List<Object> array = new ArrayList<>();
                    skip();
                    if (peek(']')) return array;
                    while (true) {
                        array.add(read());
                        skip();
                        if (peek(']')) return array;
                        expect(',');
                    }
                }
                case '"':
                    return string();
                case 't':
                    word("true");
                    return Boolean.TRUE;
                case 'f':
                    word("false");
                    return Boolean.FALSE;
                case 'n':
                    word("null");
                    return null;
                default: {
                    int start = at;
                    while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
                    if (start == at) throw error("unexpected '" + c + "'");
                    try {
                        return Double.parseDouble(text.substring(start, at));
                    } catch (NumberFormatException e) {
                        throw error("a number is malformed");
                    }
                }
            }
        }

        private String string() {
            at++; // the opening quote
            StringBuilder out = new StringBuilder();
            while (true) {
                if (at >= text.length()) throw error("a string does not end");
                char c = text.charAt(at++);
                if (c == '"') return out.toString();
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                if (at >= text.length()) throw error("a string does not end");
                char e = text.charAt(at++);
                switch (e) {
                    case 'n': out.append('\n'); break;
                    case 't': out.append('\t'); break;
                    case 'r': out.append('\r'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'u':
                        if (at + 4 > text.length()) throw error("a \\u escape is cut short");
                        try {
                            out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                        } catch (NumberFormatException ex) {
                            throw error("a \\u escape is malformed");
                        }
                        at += 4;
                        break;
                    default: out.append(e);
                }
            }
        }

        private void word(String w) {
            if (!text.startsWith(w, at)) throw error("unexpected text");
            at += w.length();
        }

        private boolean peek(char c) {
            if (at < text.length() && text.charAt(at) == c) {
                at++;
                return true;
            }
            return false;
        }

        private void expect(char c) {
            if (!peek(c)) throw error("'" + c + "' wanted");
        }

        private void skip() {
            while (at < text.length() && Character.isWhitespace(text.charAt(at))) at++;
        }

        private IllegalArgumentException error(String what) {
            return new IllegalArgumentException("JSON at offset " + at + ": " + what);
        }
    }
}
