// The reference the window's frame is measured against: the least a frame of the same size and
// object count can cost on the same GL driver. An SDL2 window with an OpenGL 3.3 core context,
// no vsync; each frame clears, draws N small lit cubes with one draw call each, and swaps.
// Prints "reference WxH, N objects: frames F median X ms p99 Y ms".
//   featherfall_gl_loop WIDTH HEIGHT OBJECTS FRAMES
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Uploads one cube's vertices once, then times frames in which each object costs one uniform
// update and one draw call. The steps in main depend on their order: the GL calls need the context
// current on this thread, and the uniform's location needs the linked program. The frame times
// gather in one vector, sorted only after the loop, and the printed median and p99 are read from
// it.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform vec4 uPlace;  // xyz the centre in clip space, w the half size
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = vec4(uPlace.xyz + aPosition * uPlace.w, 1.0);
}
)";

// A face turned away from the light keeps 0.4 of its colour; the +z face gets about 0.4 + 0.6 *
// 0.70 = 0.82.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
out vec4 outColor;
void main() {
    float light = 0.4 + 0.6 * max(dot(normalize(vNormal), normalize(vec3(0.4, 0.6, 0.7))), 0.0);
    outColor = vec4(vec3(0.6, 0.55, 0.5) * light, 1.0);
}
)";

// Returns 0 when the source does not compile; GL never gives a created shader that name, so main
// can test for it.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

// A unit cube as 36 vertices of position and face normal.
std::vector<float> Cube() {
    std::vector<float> v;
    const int faces[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (const auto& f : faces) {
        // Two axes across the face.
        const int a = f[0] != 0 ? 1 : 0;
        // For the normal (1,0,0) the axes are a=1, b=2; for (0,1,0) they are 0 and 2; for (0,0,1)
        // they are 0 and 1.
        const int b = f[2] != 0 ? 1 : 2;
        // Opposite faces share this corner order, so their windings differ seen from outside; face
        // culling has to stay off, as it is by default.
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            float p[3] = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2])};
            p[a] = c[0];
            p[b] = c[1];
            v.insert(v.end(), {p[0], p[1], p[2], static_cast<float>(f[0]), static_cast<float>(f[1]),
                               static_cast<float>(f[2])});
        }
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: featherfall_gl_loop WIDTH HEIGHT OBJECTS FRAMES\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int objects = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    // At least two frames are needed: the first is not recorded, and the quantiles need one time
    // or more. Text that is no number reads as 0, which only the object count accepts.
    if (width <= 0 || height <= 0 || objects < 0 || frames <= 1) {
        std::fprintf(stderr, "featherfall_gl_loop: sizes and counts must be positive\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "featherfall_gl_loop: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "featherfall_gl_loop: %s\n", SDL_GetError());
        return 1;
    }
    // This acts on the current context; with vsync on, the times would show the display's refresh
    // instead of the frame's cost.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        std::fprintf(stderr, "featherfall_gl_loop: shader does not compile\n");
        return 1;
    }
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glUseProgram(program);
    const GLint place = glGetUniformLocation(program, "uPlace");

    const std::vector<float> cube = Cube();
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(float)), cube.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Each vertex is six floats, 24 bytes: the position at byte 0, the normal at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);

    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0; frame < frames; ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event event;
        // Events are taken off the queue and dropped, so closing the window does not end the run.
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.09f, 0.11f, 0.15f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < objects; ++i) {
            // Spread over the screen on a grid that moves a little each frame.
            const float x = std::fmod(0.13f * static_cast<float>(i * 7 + frame), 1.8f) - 0.9f;
            // Object 2 gives 0.29 * 6 = 1.74, wrapped to 0.14, so y is -0.66. Centres stay within
            // 0.9 of the middle, so with a half size of 0.04 no cube is clipped.
            const float y = std::fmod(0.29f * static_cast<float>(i * 3), 1.6f) - 0.8f;
            glUniform4f(place, x, y, 0.5f, 0.04f);
            glDrawArrays(GL_TRIANGLES, 0, 36);
        }
        SDL_GL_SwapWindow(window);
        // The first frame sets the driver up; the game leaves its first frame out as well.
        if (frame > 0) times.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency);
    }
    std::sort(times.begin(), times.end());
    auto quantile = [&times](double q) {
        // Nearest rank over sorted times: of 599, the median is rank 300 (index 299) and p99 is
        // rank 594 (index 593).
        const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(times.size())));
        return times[std::min(rank > 0 ? rank - 1 : 0, times.size() - 1)];
    };
    // The window benchmark matches "median X ms p99 Y ms" in this program's last line, so the
    // wording and units must stay in step with its pattern.
    std::printf("reference %dx%d, %d objects: frames %zu median %.3f ms p99 %.3f ms\n", width, height, objects,
                times.size(), quantile(0.5) * 1000.0, quantile(0.99) * 1000.0);

    // GL objects go while their context is still current, and the context goes before its window.
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
