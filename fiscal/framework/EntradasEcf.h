#pragma once

// The binding lists of the makers' libraries. A maker's list is one macro that names every entry
// the driver binds, in binding order, with the types of its arguments:
//
//   #define AMOSTRA_ENTRADAS(ENTRADA, DE_NOVO)
//       ENTRADA(Amostra_Abrir, const char*, int)
//       ENTRADA(Amostra_Status, int*, int*, int*)
//       ENTRADA(Amostra_Fechar)
//       DE_NOVO(Amostra_Abrir)
// (one macro: each line but the last continued with a backslash)
//
// ENTRADA: an entry returning a 32-bit return code; "const char*" is a text sent to the library
// (null allowed), "char*" a reply buffer the library fills, "int" a number, "int*" a number the
// library writes. DE_NOVO: an entry of the list looked up a second time.
//
// The driver makes its entry table from the list (ECF_DEFINIR_ENTRADAS below); the test simulator
// of the maker exports the same list, so the two cannot drift apart. Plain C++ only: the
// simulators are built from this header without Qt.

#include <vector>

// The most a library's reply may run past the length its buffer was announced with: the drivers'
// reply buffers are that much larger than their logical length, and the test simulators never
// write more.
constexpr int kFolgaRespostaEcf = 4096;

// One entry of a binding list: its name and where its address is kept.
struct TEntradaEcf {
    const char* Nome;
    void** Endereco;
};

// The number of arguments of a list entry (0 to 16).
#define ECF_CONTAR(...) ECF_CONTAR_(__VA_ARGS__ __VA_OPT__(, ) 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define ECF_CONTAR_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, n, ...) n
#define ECF_JUNTAR(a, b) ECF_JUNTAR_(a, b)
#define ECF_JUNTAR_(a, b) a##b

// The parameter list "t1 a1, t2 a2..." and the argument list "a1, a2..." of a list entry's types.
#define ECF_PARAMETROS(...) ECF_JUNTAR(ECF_PARAMETROS_, ECF_CONTAR(__VA_ARGS__))(__VA_ARGS__)
#define ECF_ARGUMENTOS(...) ECF_JUNTAR(ECF_ARGUMENTOS_, ECF_CONTAR(__VA_ARGS__))
#define ECF_PARAMETROS_0()
#define ECF_PARAMETROS_1(t1) t1 a1
#define ECF_PARAMETROS_2(t1, t2) ECF_PARAMETROS_1(t1), t2 a2
#define ECF_PARAMETROS_3(t1, t2, t3) ECF_PARAMETROS_2(t1, t2), t3 a3
#define ECF_PARAMETROS_4(t1, t2, t3, t4) ECF_PARAMETROS_3(t1, t2, t3), t4 a4
#define ECF_PARAMETROS_5(t1, t2, t3, t4, t5) ECF_PARAMETROS_4(t1, t2, t3, t4), t5 a5
#define ECF_PARAMETROS_6(t1, t2, t3, t4, t5, t6) ECF_PARAMETROS_5(t1, t2, t3, t4, t5), t6 a6
#define ECF_PARAMETROS_7(t1, t2, t3, t4, t5, t6, t7) ECF_PARAMETROS_6(t1, t2, t3, t4, t5, t6), t7 a7
#define ECF_PARAMETROS_8(t1, t2, t3, t4, t5, t6, t7, t8) ECF_PARAMETROS_7(t1, t2, t3, t4, t5, t6, t7), t8 a8
#define ECF_PARAMETROS_9(t1, t2, t3, t4, t5, t6, t7, t8, t9) \
    ECF_PARAMETROS_8(t1, t2, t3, t4, t5, t6, t7, t8), t9 a9
#define ECF_PARAMETROS_10(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10) \
    ECF_PARAMETROS_9(t1, t2, t3, t4, t5, t6, t7, t8, t9), t10 a10
#define ECF_PARAMETROS_11(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11) \
    ECF_PARAMETROS_10(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10), t11 a11
#define ECF_PARAMETROS_12(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12) \
    ECF_PARAMETROS_11(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11), t12 a12
#define ECF_PARAMETROS_13(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13) \
    ECF_PARAMETROS_12(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12), t13 a13
#define ECF_PARAMETROS_14(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14) \
    ECF_PARAMETROS_13(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13), t14 a14
#define ECF_PARAMETROS_15(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15) \
    ECF_PARAMETROS_14(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14), t15 a15
#define ECF_PARAMETROS_16(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15, t16) \
    ECF_PARAMETROS_15(t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15), t16 a16
#define ECF_ARGUMENTOS_0
#define ECF_ARGUMENTOS_1 a1
#define ECF_ARGUMENTOS_2 ECF_ARGUMENTOS_1, a2
#define ECF_ARGUMENTOS_3 ECF_ARGUMENTOS_2, a3
#define ECF_ARGUMENTOS_4 ECF_ARGUMENTOS_3, a4
#define ECF_ARGUMENTOS_5 ECF_ARGUMENTOS_4, a5
#define ECF_ARGUMENTOS_6 ECF_ARGUMENTOS_5, a6
#define ECF_ARGUMENTOS_7 ECF_ARGUMENTOS_6, a7
#define ECF_ARGUMENTOS_8 ECF_ARGUMENTOS_7, a8
#define ECF_ARGUMENTOS_9 ECF_ARGUMENTOS_8, a9
#define ECF_ARGUMENTOS_10 ECF_ARGUMENTOS_9, a10
#define ECF_ARGUMENTOS_11 ECF_ARGUMENTOS_10, a11
#define ECF_ARGUMENTOS_12 ECF_ARGUMENTOS_11, a12
#define ECF_ARGUMENTOS_13 ECF_ARGUMENTOS_12, a13
#define ECF_ARGUMENTOS_14 ECF_ARGUMENTOS_13, a14
#define ECF_ARGUMENTOS_15 ECF_ARGUMENTOS_14, a15
#define ECF_ARGUMENTOS_16 ECF_ARGUMENTOS_15, a16

// The driver's entry table: one typed pointer per entry, named as the entry, and Tabela(), the
// binding order with the second look-ups, for TBibliotecaEcf::Vincular.
//
//   ECF_DEFINIR_ENTRADAS(TEntradasAmostra, AMOSTRA_ENTRADAS)
//   TEntradasAmostra Amostra;   ...   Amostra.Amostra_Abrir("x", 1);
#define ECF_DEFINIR_ENTRADAS(Tipo, LISTA)                                           \
    struct Tipo {                                                                    \
        LISTA(ECF_MEMBRO_, ECF_NADA_)                                                \
        std::vector<TEntradaEcf> Tabela() { return {LISTA(ECF_VINCULO_, ECF_VINCULO_)}; } \
    };
#define ECF_MEMBRO_(nome, ...) int (*nome)(__VA_ARGS__) = nullptr;
#define ECF_NADA_(nome, ...)
#define ECF_VINCULO_(nome, ...) TEntradaEcf{#nome, reinterpret_cast<void**>(&this->nome)},

// The names of a list in binding order, second look-ups included.
#define ECF_NOMES_ENTRADAS(LISTA) {LISTA(ECF_NOME_, ECF_NOME_)}
#define ECF_NOME_(nome, ...) #nome,
